// The style sheet and the script of the HTML page. The script decodes the
// packed columns, keeps per cell an image for each power of two of pixels
// per area it was shown at, and draws only the cells and areas in view.
#include "preview/html_page_script.h"

namespace kav::preview {

// Two raw string literals carry the page's look and its behaviour. The script unpacks the embedded
// columns into typed arrays, groups the records by cell, and then lets input handlers change one
// shared view, which a frame callback paints on the map canvas and then on the overlay. The
// address fragment is rewritten 250 ms after the last such frame. Both literals rely on custom
// properties that they do not define: the script reads the colours from the root element and
// slices out three pairs of hex digits, so these must be written as #rrggbb. The footer height
// reaches the style as --footer and the script as data-footer, and the two must agree.
const char* const kPageStyle = R"css(
html, body { margin: 0; height: 100%; overflow: hidden; background: var(--background);
  font: 13px sans-serif; color: #202020; }
canvas { position: fixed; left: 0; top: 0; width: 100vw; height: 100vh; display: block; }
#map { touch-action: none; cursor: grab; }
#map.dragging { cursor: grabbing; }
#overlay { pointer-events: none; }
#tools, #info { position: fixed; top: 10px; background: rgba(255, 255, 255, 0.93);
  border: 1px solid #a0a0a0; border-radius: 4px; padding: 6px 8px;
  box-shadow: 0 1px 4px rgba(0, 0, 0, 0.25); }
#tools { left: 10px; max-width: 340px; }
#query { width: 250px; }
#zoom { margin-top: 5px; }
#zoom button { min-width: 28px; }
#found { margin-top: 5px; color: #404040; }
#found:empty { display: none; }
#info { right: 10px; max-width: 420px; max-height: calc(100vh - var(--footer) - 40px);
  overflow: auto; white-space: pre; font: 12px monospace; }
#footer { position: fixed; left: 0; right: 0; bottom: 0; height: var(--footer);
  box-sizing: border-box; padding: 9px 250px 0 24px; background: #ffffff;
  border-top: 1px solid #808080; overflow: hidden; }
#legend label { margin-right: 14px; white-space: nowrap; cursor: pointer; }
#legend input { margin: 0 5px 0 0; vertical-align: middle; }
.swatch { display: inline-block; width: 18px; height: 12px; margin-right: 6px;
  border: 1px solid #202020; box-sizing: border-box; vertical-align: middle; }
.swatch.water { background: var(--water); }
.swatch.land { background: var(--land); }
.line { display: inline-block; width: 22px; margin-right: 6px; vertical-align: middle; }
.line.areas { border-top: 1px solid rgba(0, 0, 0, 0.35); }
.line.cells { border-top: 2px solid #303030; }
.line.source { border-top: 1px solid var(--source); }
.label { font-weight: bold; font-size: 11px; margin-right: 6px; }
#summary { margin-top: 7px; color: #505050; white-space: nowrap; overflow: hidden;
  text-overflow: ellipsis; }
#scale { position: fixed; right: 24px; bottom: 14px; font-size: 12px; }
#scale-bar { display: flex; height: 6px; width: 100px; }
#scale-bar span { flex: 1; border: 1px solid #202020; box-sizing: border-box; }
#scale-bar span:first-child { background: #202020; }
#scale-bar span:last-child { background: #ffffff; }
#scale-text { display: flex; justify-content: space-between; margin-top: 3px; }
#empty { position: fixed; left: 0; right: 0; top: 45%; text-align: center; font-size: 16px;
  color: #505050; pointer-events: none; }
)css";

// The script runs as soon as it is parsed, so the elements it looks up must come before it. At
// opening, resize precedes applyFragment because fitting needs the window's size. Cell images have
// the land and water switches painted in, so changing either must call forgetImages. A record's
// area number holds the column in bits 0 to 4, the row in bits 5 to 9 and land in bit 10: 1215 =
// 1024 + 5 * 32 + 31 is land in area 31, 5. At 5 pixels per area the level rounds up to 8, giving
// a 256 x 256 image.
const char* const kPageScript = R"js(
(function () {
'use strict';

// ---------------------------------------------------------------------------
// The grid: 768 x 512 cells, 32 x 32 areas per cell, 255 point units per
// area side. Positions on the page are grid units: point units eastward from
// 180 W (X) and southward from the North Pole (Y).
const AREAS = 32, UNITS = 255, COLS = 768, ROWS = 512;
const CELL_UNITS = AREAS * UNITS;
const GX = COLS * CELL_UNITS, GY = ROWS * CELL_UNITS;
const KM_PER_DEGREE = 20037.5 / 180;
const MIN_ZOOM = -1, MAX_ZOOM = 22;
// Below COVER_PPA pixels per area a cell is one pixel per area; from
// DIRECT_PPA the records in view are drawn as they are; in between a cell is
// an image drawn once per power of two of pixels per area.
const COVER_PPA = 1.5, DIRECT_PPA = 16;
// Milliseconds of a frame spent on new cell images; the rest come in the
// frames after it, shown meanwhile in a coarser image.
const TILE_BUDGET_MS = 12;
const TILE_CACHE_PIXELS = 48e6;

const body = document.body;
const FOOTER = Number(body.dataset.footer), MARGIN = Number(body.dataset.margin);
const style = getComputedStyle(document.documentElement);
function colourOf(name) {
  const h = style.getPropertyValue(name).trim();
  return [1, 3, 5].map(i => parseInt(h.slice(i, i + 2), 16));
}
const BACKGROUND = colourOf('--background'), WATER = colourOf('--water'),
    LAND = colourOf('--land'), SOURCE = colourOf('--source');
const css = c => 'rgb(' + c.join(',') + ')';

// ---------------------------------------------------------------------------
// The data: columns of whole numbers, little-endian, in base64.
const dataElement = document.getElementById('kavelor-data');
const D = JSON.parse(dataElement.textContent);
dataElement.remove();

const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
const TYPES = {u8: [Uint8Array, 1, 'getUint8'], i8: [Int8Array, 1, 'getInt8'],
  u16: [Uint16Array, 2, 'getUint16'], i16: [Int16Array, 2, 'getInt16'],
  u32: [Uint32Array, 4, 'getUint32'], i32: [Int32Array, 4, 'getInt32']};
function unpack(column) {
  const text = atob(column.data);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  const [Type, size, getter] = TYPES[column.type];
  if (LITTLE_ENDIAN || size === 1) return new Type(bytes.buffer, 0, column.length);
  const view = new DataView(bytes.buffer), out = new Type(column.length);
  for (let i = 0; i < column.length; ++i) out[i] = view[getter](i * size, true);
  return out;
}

const recArea = unpack(D.recordArea), recVertices = unpack(D.recordVertices);
const recLineStep = unpack(D.recordLineStep), verts = unpack(D.vertices);
const recordCount = recArea.length;
// recStart[r]: index in verts of the x of the first vertex of record r.
const recStart = new Uint32Array(recordCount + 1), recLine = new Float64Array(recordCount);
{
  let at = 0, line = 0;
  for (let r = 0; r < recordCount; ++r) {
    recStart[r] = at;
    at += 2 * recVertices[r];
    line += recLineStep[r];
    recLine[r] = line;
  }
  recStart[recordCount] = at;
}
const isLand = r => (recArea[r] & 1024) !== 0;

// Cells with their records as ranges of record numbers (a correct file has
// one range per cell), images drawn of them and an index by area.
const cells = new Map();
function cellAt(col, row, make) {
  const key = col * ROWS + row;
  let c = cells.get(key);
  if (!c && make) {
    c = {col, row, ranges: [], records: 0, vertices: 0, tiles: new Map(), cover: null, byArea: null};
    cells.set(key, c);
  }
  return c;
}
{
  const runCol = unpack(D.runCol), runRow = unpack(D.runRow), runRecords = unpack(D.runRecords);
  let at = 0;
  for (let i = 0; i < runCol.length; ++i) {
    const c = cellAt(runCol[i], runRow[i], true), n = runRecords[i];
    c.ranges.push(at, at + n);
    c.records += n;
    c.vertices += (recStart[at + n] - recStart[at]) / 2;
    at += n;
  }
  const cellCol = unpack(D.cellCol), cellRow = unpack(D.cellRow);
  for (let i = 0; i < cellCol.length; ++i) cellAt(cellCol[i], cellRow[i], true);
}
const cellList = Array.from(cells.values());

// The records of a cell sorted by area, file order kept within an area.
function areaIndex(c) {
  if (c.byArea) return c.byArea;
  const start = new Uint32Array(AREAS * AREAS + 1), order = new Uint32Array(c.records);
  for (let i = 0; i < c.ranges.length; i += 2)
    for (let r = c.ranges[i]; r < c.ranges[i + 1]; ++r) ++start[(recArea[r] & 1023) + 1];
  for (let a = 0; a < AREAS * AREAS; ++a) start[a + 1] += start[a];
  const fill = start.slice(0, AREAS * AREAS);
  for (let i = 0; i < c.ranges.length; i += 2)
    for (let r = c.ranges[i]; r < c.ranges[i + 1]; ++r) order[fill[recArea[r] & 1023]++] = r;
  c.byArea = {start, order};
  return c.byArea;
}

// Source outlines in grid units, each with its bounding box.
const outlines = [];
{
  const points = unpack(D.outlinePoints), lines = unpack(D.outlineLine), xy = unpack(D.outlineXY);
  const sub = D.outlineSubunits;
  let at = 0;
  for (let i = 0; i < points.length; ++i) {
    const n = points[i], p = new Float64Array(2 * n);
    let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
    for (let k = 0; k < 2 * n; k += 2) {
      const x = xy[2 * at + k] / sub, y = xy[2 * at + k + 1] / sub;
      p[k] = x;
      p[k + 1] = y;
      x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
    }
    outlines.push({p, line: lines[i], x0, x1, y0, y1});
    at += n;
  }
}

// ---------------------------------------------------------------------------
// The view: its middle in grid units and the zoom. At zoom z a degree of
// latitude is 256 * 2^z / 360 CSS pixels; a degree of longitude is that
// times the cosine of the region's middle latitude, as in the SVG.
const lat0 = (D.frame.south + D.frame.north) / 2;
const shrink = Math.max(0.01, Math.cos(lat0 * Math.PI / 180));
const xOfLon = lon => (lon + 180) / 360 * GX, lonOfX = x => x / GX * 360 - 180;
const yOfLat = lat => (90 - lat) / 180 * GY, latOfY = y => 90 - y / GY * 180;
const degreeHeight = z => 256 * Math.pow(2, z) / 360;
const unitWidth = z => degreeHeight(z) * shrink * 360 / GX;  // CSS pixels per grid unit
const unitHeight = z => degreeHeight(z) * 180 / GY;
const clampZoom = z => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, z));

const view = {x: 0, y: 0, z: 0};
const layers = {water: true, land: true, areas: true, cells: true, source: D.source !== null,
  labels: true};
let cssWidth = 1, cssHeight = 1, dpr = 1;

// The view in device pixels: a grid position x, y is at ox + x * sx, oy + y * sy.
function viewFrame() {
  const sx = unitWidth(view.z) * dpr, sy = unitHeight(view.z) * dpr;
  const W = map.width, H = map.height;
  const f = {sx, sy, W, H, ox: W / 2 - view.x * sx, oy: H / 2 - view.y * sy};
  f.x0 = -f.ox / sx; f.x1 = (W - f.ox) / sx; f.y0 = -f.oy / sy; f.y1 = (H - f.oy) / sy;
  return f;
}

// Fits a box of grid units into the window above the footer, less a margin.
function fitGrid(x0, y0, x1, y1) {
  const w = Math.max(50, cssWidth - 2 * MARGIN), h = Math.max(50, cssHeight - FOOTER - 2 * MARGIN);
  const k = Math.min(w / ((x1 - x0) * unitWidth(0)), h / ((y1 - y0) * unitHeight(0)));
  view.z = clampZoom(Math.log2(k));
  view.x = (x0 + x1) / 2;
  view.y = (y0 + y1) / 2 + FOOTER / 2 / unitHeight(view.z);
}
// The view of the whole region, kept while the view stays there, so that the
// whole region stays fitted when the window changes its size.
let wholeView = null;
function fitWhole() {
  const f = D.frame;
  fitGrid(xOfLon(f.west), yOfLat(f.north), xOfLon(f.east), yOfLat(f.south));
  wholeView = Object.assign({}, view);
}
const atWholeView = () => wholeView && wholeView.x === view.x && wholeView.y === view.y && wholeView.z === view.z;

// Zooms by dz, keeping the grid position under CSS pixel (px, py) in place.
function zoomAbout(px, py, dz) {
  const x = view.x + (px - cssWidth / 2) / unitWidth(view.z);
  const y = view.y + (py - cssHeight / 2) / unitHeight(view.z);
  view.z = clampZoom(view.z + dz);
  view.x = x - (px - cssWidth / 2) / unitWidth(view.z);
  view.y = y - (py - cssHeight / 2) / unitHeight(view.z);
}

// ---------------------------------------------------------------------------
// Drawing the records.
const map = document.getElementById('map'), overlay = document.getElementById('overlay');
const ctx = map.getContext('2d', {alpha: false}), octx = overlay.getContext('2d');

function recordPath(g, r, x0, y0, fx, fy) {
  const e = recStart[r + 1];
  let k = recStart[r];
  g.moveTo(x0 + verts[k] * fx, y0 + verts[k + 1] * fy);
  for (k += 2; k < e; k += 2) g.lineTo(x0 + verts[k] * fx, y0 + verts[k + 1] * fy);
  g.closePath();
}

// Fills one record after the other in file order, so that a later record
// (an island in a lake) covers an earlier one.
function fillRecord(g, r, x0, y0, fx, fy, state) {
  const land = isLand(r);
  if (!(land ? layers.land : layers.water)) return;
  if (state.land !== land) {
    g.fillStyle = css(land ? LAND : WATER);
    state.land = land;
  }
  g.beginPath();
  recordPath(g, r, x0, y0, fx, fy);
  g.fill('evenodd');
}

// An image of w x h pixels painted by paint(context). Held as an image
// bitmap where the browser has them: a canvas that has not been drawn for a
// while costs much more to draw again, a bitmap does not.
function paintedImage(w, h, paint) {
  if (typeof OffscreenCanvas === 'function') {
    const c = new OffscreenCanvas(w, h);
    paint(c.getContext('2d'));
    return c.transferToImageBitmap();
  }
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  paint(c.getContext('2d'));
  return c;
}
function dropImage(image) {
  if (image.close) image.close();
}

// One pixel per area: the area's colour mixed by how much of it each record
// covers, in drawing order.
function cover(c) {
  if (c.cover) return c.cover;
  const mix = new Float32Array(AREAS * AREAS * 3);
  for (let i = 0; i < mix.length; i += 3) mix.set(BACKGROUND, i);
  for (let i = 0; i < c.ranges.length; i += 2)
    for (let r = c.ranges[i]; r < c.ranges[i + 1]; ++r) {
      const land = isLand(r);
      if (!(land ? layers.land : layers.water)) continue;
      let twice = 0;
      const s = recStart[r], e = recStart[r + 1];
      for (let k = s; k < e; k += 2) {
        const n = k + 2 < e ? k + 2 : s;
        twice += verts[k] * verts[n + 1] - verts[n] * verts[k + 1];
      }
      const part = Math.min(1, Math.abs(twice) / 2 / (UNITS * UNITS));
      const colour = land ? LAND : WATER, at = (recArea[r] & 1023) * 3;
      for (let j = 0; j < 3; ++j) mix[at + j] += (colour[j] - mix[at + j]) * part;
    }
  const img = new ImageData(AREAS, AREAS);
  for (let a = 0; a < AREAS * AREAS; ++a) {
    for (let j = 0; j < 3; ++j) img.data[4 * a + j] = Math.round(mix[3 * a + j]);
    img.data[4 * a + 3] = 255;
  }
  c.cover = {image: paintedImage(AREAS, AREAS, g => g.putImageData(img, 0, 0)), level: 1};
  return c.cover;
}

let tilePixels = 0, tileClock = 0;

// A cell drawn at level pixels per area; area borders fall on whole pixels,
// so the pieces of an outline meet without a seam.
function renderTile(c, level) {
  const size = AREAS * level;
  if (tilePixels + size * size > TILE_CACHE_PIXELS) evictTiles(size * size);
  const f = level / UNITS, state = {land: null};
  const image = paintedImage(size, size, g => {
    for (let i = 0; i < c.ranges.length; i += 2)
      for (let r = c.ranges[i]; r < c.ranges[i + 1]; ++r) {
        const a = recArea[r];
        fillRecord(g, r, (a & 31) * level, ((a >> 5) & 31) * level, f, f, state);
      }
  });
  const tile = {image, level, used: ++tileClock};
  c.tiles.set(level, tile);
  tilePixels += size * size;
  return tile;
}

// Drops the images used longest ago until room is made.
function evictTiles(room) {
  const all = [];
  for (const c of cellList) for (const t of c.tiles.values()) all.push([t.used, c, t]);
  all.sort((a, b) => a[0] - b[0]);
  for (const [, c, t] of all) {
    if (tilePixels + room <= TILE_CACHE_PIXELS) break;
    c.tiles.delete(t.level);
    tilePixels -= t.image.width * t.image.height;
    dropImage(t.image);
  }
}

function forgetImages() {
  for (const c of cellList) {
    for (const t of c.tiles.values()) dropImage(t.image);
    if (c.cover) dropImage(c.cover.image);
    c.tiles.clear();
    c.cover = null;
  }
  tilePixels = 0;
}

// The image nearest in detail to level that is ready, else the cover.
function readyTile(c, level) {
  let best = null;
  for (const t of c.tiles.values())
    if (!best || Math.abs(Math.log2(t.level / level)) < Math.abs(Math.log2(best.level / level)))
      best = t;
  return best || cover(c);
}

// The records of the areas of cell c in view, each area stretched to whole
// pixels at its borders.
function drawCellDirect(c, f) {
  const idx = areaIndex(c), ax = c.col * AREAS, ay = c.row * AREAS;
  const a0 = Math.max(0, Math.floor(f.x0 / UNITS) - ax), a1 = Math.min(AREAS - 1, Math.floor(f.x1 / UNITS) - ax);
  const b0 = Math.max(0, Math.floor(f.y0 / UNITS) - ay), b1 = Math.min(AREAS - 1, Math.floor(f.y1 / UNITS) - ay);
  const state = {land: null};
  for (let b = b0; b <= b1; ++b) {
    const top = Math.round(f.oy + (ay + b) * UNITS * f.sy);
    const fy = (Math.round(f.oy + (ay + b + 1) * UNITS * f.sy) - top) / UNITS;
    for (let a = a0; a <= a1; ++a) {
      const n = a + AREAS * b;
      if (idx.start[n] === idx.start[n + 1]) continue;
      const left = Math.round(f.ox + (ax + a) * UNITS * f.sx);
      const fx = (Math.round(f.ox + (ax + a + 1) * UNITS * f.sx) - left) / UNITS;
      for (let k = idx.start[n]; k < idx.start[n + 1]; ++k)
        fillRecord(ctx, idx.order[k], left, top, fx, fy, state);
    }
  }
}

function cellInView(col, row, f) {
  const x = col * CELL_UNITS, y = row * CELL_UNITS;
  return x < f.x1 && x + CELL_UNITS > f.x0 && y < f.y1 && y + CELL_UNITS > f.y0;
}

// Draws the masks; returns whether some cell still waits for its image.
function drawMasks(f, budget, started) {
  const ppa = UNITS * Math.min(f.sx, f.sy);
  const level = Math.min(DIRECT_PPA, Math.pow(2, Math.ceil(Math.log2(Math.max(ppa, 1)))));
  let waiting = false;
  ctx.imageSmoothingEnabled = true;
  for (const c of cellList) {
    if (!c.records || !cellInView(c.col, c.row, f)) continue;
    if (ppa >= DIRECT_PPA) {
      drawCellDirect(c, f);
      continue;
    }
    let image;
    if (ppa < COVER_PPA) {
      image = cover(c);
    } else {
      image = c.tiles.get(level);
      if (!image && performance.now() - started < budget) image = renderTile(c, level);
      if (!image) {
        waiting = true;
        image = readyTile(c, level);
      }
      image.used = ++tileClock;
    }
    const left = Math.round(f.ox + c.col * CELL_UNITS * f.sx);
    const top = Math.round(f.oy + c.row * CELL_UNITS * f.sy);
    const right = Math.round(f.ox + (c.col + 1) * CELL_UNITS * f.sx);
    const bottom = Math.round(f.oy + (c.row + 1) * CELL_UNITS * f.sy);
    ctx.drawImage(image.image, left, top, Math.max(1, right - left), Math.max(1, bottom - top));
  }
  return waiting;
}

// ---------------------------------------------------------------------------
// The grid, the outlines and the labels over the masks.
function drawGrid(f) {
  const areaPx = UNITS * Math.min(f.sx, f.sy) / dpr;
  const lines = (every, offset) => {
    ctx.beginPath();
    for (let g = Math.ceil(f.x0 / every); g <= Math.floor(f.x1 / every); ++g) {
      const x = Math.round(f.ox + g * every * f.sx) + offset;
      ctx.moveTo(x, 0);
      ctx.lineTo(x, f.H);
    }
    for (let g = Math.ceil(f.y0 / every); g <= Math.floor(f.y1 / every); ++g) {
      const y = Math.round(f.oy + g * every * f.sy) + offset;
      ctx.moveTo(0, y);
      ctx.lineTo(f.W, y);
    }
    ctx.stroke();
  };
  if (layers.areas && areaPx >= 5) {
    ctx.strokeStyle = 'rgba(0,0,0,0.16)';
    ctx.lineWidth = 0.6 * dpr;
    lines(UNITS, -0.5);
  }
  // Cell borders closer than a label's width are drawn fainter, so that the
  // whole region is not hidden behind them.
  const cellPx = areaPx * AREAS;
  if (layers.cells && cellPx >= 2) {
    ctx.strokeStyle = cellPx >= 90 ? '#303030' : 'rgba(48,48,48,' + (0.25 + cellPx / 180).toFixed(2) + ')';
    ctx.lineWidth = (cellPx >= 90 ? 1.6 : 1) * dpr;
    lines(CELL_UNITS, cellPx >= 90 ? 0 : -0.5);
  }
}

// The part of segment a-b inside the rectangle, or null (Liang-Barsky).
function clipSegment(ax, ay, bx, by, x0, y0, x1, y1) {
  let t0 = 0, t1 = 1;
  const dx = bx - ax, dy = by - ay;
  const edges = [[-dx, ax - x0], [dx, x1 - ax], [-dy, ay - y0], [dy, y1 - ay]];
  for (const [p, q] of edges) {
    if (p === 0) {
      if (q < 0) return null;
    } else {
      const t = q / p;
      if (p < 0) { if (t > t1) return null; if (t > t0) t0 = t; }
      else { if (t < t0) return null; if (t < t1) t1 = t; }
    }
  }
  return [ax + t0 * dx, ay + t0 * dy, ax + t1 * dx, ay + t1 * dy, t0 === 0];
}

// Source outlines as thin lines; points closer than a pixel to the last one
// drawn are skipped, and segments are cut to the view.
function drawOutlines(f) {
  const pad = 8 * dpr, x0 = -pad, y0 = -pad, x1 = f.W + pad, y1 = f.H + pad;
  const margin = pad / Math.min(f.sx, f.sy);
  ctx.strokeStyle = css(SOURCE);
  ctx.lineWidth = dpr;
  ctx.lineJoin = 'round';
  ctx.lineCap = 'round';
  ctx.beginPath();
  for (const o of outlines) {
    if (o.x1 < f.x0 - margin || o.x0 > f.x1 + margin || o.y1 < f.y0 - margin || o.y0 > f.y1 + margin)
      continue;
    const p = o.p, n = p.length / 2;
    let lx = f.ox + p[0] * f.sx, ly = f.oy + p[1] * f.sy, joined = false;
    if (n === 1 && lx > x0 && lx < x1 && ly > y0 && ly < y1) {
      ctx.moveTo(lx, ly);
      ctx.lineTo(lx, ly);
    }
    for (let k = 1; k < n; ++k) {
      const px = f.ox + p[2 * k] * f.sx, py = f.oy + p[2 * k + 1] * f.sy;
      if (k < n - 1 && Math.abs(px - lx) < 0.7 && Math.abs(py - ly) < 0.7) continue;
      const s = clipSegment(lx, ly, px, py, x0, y0, x1, y1);
      if (s) {
        if (!joined || !s[4]) ctx.moveTo(s[0], s[1]);
        ctx.lineTo(s[2], s[3]);
      }
      joined = s !== null && s[2] === px && s[3] === py;
      lx = px;
      ly = py;
    }
  }
  ctx.stroke();
}

function haloText(text, x, y) {
  ctx.strokeText(text, x, y);
  ctx.fillText(text, x, y);
}

// "cell c, r" in the north-west corner of the visible part of every cell
// with room for it, "area c, r" in the south-west corner of every area.
function drawLabels(f) {
  const mapBottom = f.H - FOOTER * dpr;
  const visible = (left, top, right, bottom) =>
      [Math.max(left, 0), Math.max(top, 0), Math.min(right, f.W), Math.min(bottom, mapBottom)];
  ctx.lineJoin = 'round';
  ctx.strokeStyle = 'rgba(255,255,255,0.8)';
  ctx.lineWidth = 3 * dpr;
  const areaPx = UNITS * Math.min(f.sx, f.sy) / dpr;
  if (areaPx >= 70) {
    ctx.font = 11 * dpr + 'px sans-serif';
    ctx.fillStyle = '#404040';
    for (let b = Math.floor(f.y0 / UNITS); b <= Math.floor(f.y1 / UNITS); ++b)
      for (let a = Math.floor(f.x0 / UNITS); a <= Math.floor(f.x1 / UNITS); ++a) {
        const [l, t, r, btm] = visible(f.ox + a * UNITS * f.sx, f.oy + b * UNITS * f.sy,
                                       f.ox + (a + 1) * UNITS * f.sx, f.oy + (b + 1) * UNITS * f.sy);
        if (r - l >= 70 * dpr && btm - t >= 40 * dpr)
          haloText('area ' + (a % AREAS) + ', ' + (b % AREAS), l + 5 * dpr, btm - 6 * dpr);
      }
  }
  const c0 = Math.floor(f.x0 / CELL_UNITS), c1 = Math.floor(f.x1 / CELL_UNITS);
  const r0 = Math.floor(f.y0 / CELL_UNITS), r1 = Math.floor(f.y1 / CELL_UNITS);
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > 2000) return;
  ctx.font = 'bold ' + 12 * dpr + 'px sans-serif';
  ctx.fillStyle = '#303030';
  for (let r = r0; r <= r1; ++r)
    for (let c = c0; c <= c1; ++c) {
      const [l, t, rt, b] = visible(f.ox + c * CELL_UNITS * f.sx, f.oy + r * CELL_UNITS * f.sy,
                                    f.ox + (c + 1) * CELL_UNITS * f.sx, f.oy + (r + 1) * CELL_UNITS * f.sy);
      if (rt - l >= 90 * dpr && b - t >= 22 * dpr) haloText('cell ' + c + ', ' + r, l + 5 * dpr, t + 15 * dpr);
    }
}

// The whole map; budget limits the time for new cell images. Returns
// whether a frame after it has more to draw.
function drawMap(budget) {
  const started = performance.now(), f = viewFrame();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = css(BACKGROUND);
  ctx.fillRect(0, 0, f.W, f.H);
  const waiting = layers.water || layers.land ? drawMasks(f, budget, started) : false;
  drawGrid(f);
  if (layers.source) drawOutlines(f);
  if (layers.labels) drawLabels(f);
  updateScale();
  return waiting;
}

// ---------------------------------------------------------------------------
// Pointing: what lies under a position.
function insideRecord(r, x, y) {
  let inside = false;
  const s = recStart[r], e = recStart[r + 1];
  for (let k = s, j = e - 2; k < e; j = k, k += 2) {
    const ax = verts[k], ay = verts[k + 1], bx = verts[j], by = verts[j + 1];
    if ((ay > y) !== (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
  }
  return inside;
}

function describe(x, y) {
  const gx = Math.floor(x / UNITS), gy = Math.floor(y / UNITS);
  const col = Math.floor(gx / AREAS), row = Math.floor(gy / AREAS);
  const d = {lon: lonOfX(x), lat: latOfY(y), cell: [col, row], area: [gx - col * AREAS, gy - row * AREAS],
    point: [Math.floor(x - gx * UNITS), Math.floor(y - gy * UNITS)], inFile: false, records: []};
  const c = col >= 0 && col < COLS && row >= 0 && row < ROWS ? cellAt(col, row, false) : null;
  if (!c) return d;
  d.inFile = true;
  d.cellRecords = c.records;
  if (!c.records) return d;
  const idx = areaIndex(c), n = d.area[0] + AREAS * d.area[1];
  const ux = x - gx * UNITS, uy = y - gy * UNITS;
  for (let k = idx.start[n]; k < idx.start[n + 1]; ++k) {
    const r = idx.order[k];
    d.records.push({record: r + 1, line: recLine[r], land: isLand(r), vertices: recVertices[r],
      inside: insideRecord(r, ux, uy)});
  }
  return d;
}

const info = document.getElementById('info');
function showInfo(d) {
  const lines = ['lon ' + d.lon.toFixed(6) + ', lat ' + d.lat.toFixed(6),
    'cell ' + d.cell.join(', ') + '   area ' + d.area.join(', ') + '   point ' + d.point.join(', ')];
  if (!d.inFile) lines.push('a cell the file does not have');
  else if (!d.records.length) lines.push('no record in this area (' + d.cellRecords + ' in the cell)');
  else lines.push(d.records.length + (d.records.length === 1 ? ' record' : ' records') +
                  ' in this area, \u25b6 under the pointer:');
  for (const r of d.records.slice(0, 60))
    lines.push((r.inside ? '\u25b6 ' : '  ') + 'line ' + r.line + ': record ' + r.record + ' of ' +
               recordCount + ', ' + (r.land ? 'land' : 'water') + ', ' + r.vertices + ' vertices');
  if (d.records.length > 60) lines.push('  and ' + (d.records.length - 60) + ' more');
  info.textContent = lines.join('\n');
  info.hidden = false;
}

// ---------------------------------------------------------------------------
// The overlay: the area and records pointed at, a place searched for.
let pointed = null, marker = null, flash = null;

function drawOverlay() {
  const f = viewFrame();
  octx.setTransform(1, 0, 0, 1, 0, 0);
  octx.clearRect(0, 0, overlay.width, overlay.height);
  const rect = (x0, y0, x1, y1) => {
    const l = Math.round(f.ox + x0 * f.sx), t = Math.round(f.oy + y0 * f.sy);
    octx.strokeRect(l, t, Math.round(f.ox + x1 * f.sx) - l, Math.round(f.oy + y1 * f.sy) - t);
  };
  octx.lineWidth = 2 * dpr;
  if (flash) {
    octx.setLineDash([6 * dpr, 4 * dpr]);
    octx.strokeStyle = '#000000';
    rect(flash[0], flash[1], flash[2], flash[3]);
    octx.setLineDash([]);
  }
  if (pointed) {
    const gx = Math.floor(pointed.x / UNITS), gy = Math.floor(pointed.y / UNITS);
    octx.strokeStyle = 'rgba(0,0,0,0.55)';
    octx.lineWidth = dpr;
    rect(gx * UNITS, gy * UNITS, (gx + 1) * UNITS, (gy + 1) * UNITS);
    const col = Math.floor(gx / AREAS), row = Math.floor(gy / AREAS);
    const c = cellAt(col, row, false);
    if (c && c.records) {
      const idx = areaIndex(c), n = gx - col * AREAS + AREAS * (gy - row * AREAS);
      octx.strokeStyle = '#ffd400';
      octx.lineWidth = 2 * dpr;
      octx.beginPath();
      for (let k = idx.start[n]; k < idx.start[n + 1]; ++k) {
        const r = idx.order[k];
        if (insideRecord(r, pointed.x - gx * UNITS, pointed.y - gy * UNITS))
          recordPath(octx, r, f.ox + gx * UNITS * f.sx, f.oy + gy * UNITS * f.sy, f.sx, f.sy);
      }
      octx.stroke();
    }
  }
  if (marker) {
    const x = f.ox + marker[0] * f.sx, y = f.oy + marker[1] * f.sy, s = 9 * dpr;
    octx.strokeStyle = '#000000';
    octx.lineWidth = 2 * dpr;
    octx.beginPath();
    octx.moveTo(x - s, y); octx.lineTo(x + s, y); octx.moveTo(x, y - s); octx.lineTo(x, y + s);
    octx.stroke();
  }
}

// ---------------------------------------------------------------------------
// Search: a cell, an area, a longitude and latitude, or a line of the file.
const NUMBER = /[-+]?(?:\d+\.?\d*|\.\d+)/g;

function goToArea(col, row, a, b) {
  const x = (col * AREAS + a) * UNITS, y = (row * AREAS + b) * UNITS;
  fitGrid(x - UNITS, y - UNITS, x + 2 * UNITS, y + 2 * UNITS);
  flash = [x, y, x + UNITS, y + UNITS];
  marker = null;
}

function cellText(col, row) {
  const c = cellAt(col, row, false);
  if (!c) return 'cell ' + col + ', ' + row + ': not in the file';
  return 'cell ' + col + ', ' + row + ': ' + c.records + (c.records === 1 ? ' record' : ' records');
}

function search(query) {
  const q = query.trim().toLowerCase();
  const numbers = (q.match(NUMBER) || []).map(Number);
  const whole = numbers.every(Number.isInteger) && !/[-.]/.test(q);
  let m;
  if ((m = /^line\s*(\d+)$/.exec(q))) {
    const line = Number(m[1]);
    let lo = 0, hi = recordCount - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (recLine[mid] <= line) lo = mid; else hi = mid - 1;
    }
    // A record's lines: draw, kind and polygon line, its vertex lines and
    // the blank lines between them.
    if (!recordCount || recLine[lo] > line || line > recLine[lo] + recVertices[lo] + 4)
      return 'line ' + line + ': no record there';
    const r = lo, a = recArea[r] & 31, b = (recArea[r] >> 5) & 31;
    const c = cellList.find(c => {
      for (let i = 0; i < c.ranges.length; i += 2) if (r >= c.ranges[i] && r < c.ranges[i + 1]) return true;
      return false;
    });
    goToArea(c.col, c.row, a, b);
    return 'line ' + line + ': record ' + (r + 1) + ' of ' + recordCount + ', cell ' + c.col + ', ' +
           c.row + ', area ' + a + ', ' + b;
  }
  if (whole && (numbers.length === 2 || numbers.length === 4) && !/\b(lon|lat)/.test(q) &&
      !/\d\s*[nsew]\b/.test(q) && !(numbers.length === 2 && /^area\b/.test(q))) {
    const [col, row] = numbers;
    if (col >= COLS || row >= ROWS) return 'cell ' + col + ', ' + row + ': outside the grid (768 x 512)';
    if (numbers.length === 2) {
      fitGrid(col * CELL_UNITS, row * CELL_UNITS, (col + 1) * CELL_UNITS, (row + 1) * CELL_UNITS);
      flash = [col * CELL_UNITS, row * CELL_UNITS, (col + 1) * CELL_UNITS, (row + 1) * CELL_UNITS];
      marker = null;
      return cellText(col, row);
    }
    const [, , a, b] = numbers;
    if (a >= AREAS || b >= AREAS) return 'area ' + a + ', ' + b + ': outside 0..31';
    goToArea(col, row, a, b);
    const c = cellAt(col, row, false);
    let here = 0;
    if (c && c.records) {
      const idx = areaIndex(c);
      here = idx.start[a + AREAS * b + 1] - idx.start[a + AREAS * b];
    }
    return cellText(col, row) + '; area ' + a + ', ' + b + ': ' + here + (here === 1 ? ' record' : ' records');
  }
  if (whole && numbers.length === 2 && /^area\b/.test(q)) {
    const [a, b] = numbers;
    if (a >= AREAS || b >= AREAS) return 'area ' + a + ', ' + b + ': outside 0..31';
    const col = Math.floor(view.x / CELL_UNITS), row = Math.floor(view.y / CELL_UNITS);
    return search(col + ' ' + row + ' ' + a + ' ' + b);
  }
  // A longitude and latitude: "lon lat", "lat=.. lon=..", or with N S E W.
  let lon = null, lat = null;
  const named = (word) => {
    const r = new RegExp(word + '[a-z]*\\s*[=:]?\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+))').exec(q);
    return r ? Number(r[1]) : null;
  };
  const hemispheres = [...q.matchAll(/([-+]?(?:\d+\.?\d*|\.\d+))\s*\u00b0?\s*([nsew])\b/g)];
  if (hemispheres.length === 2) {
    for (const [, v, h] of hemispheres) {
      if (h === 'n' || h === 's') lat = (h === 's' ? -1 : 1) * Number(v);
      else lon = (h === 'w' ? -1 : 1) * Number(v);
    }
  } else if (named('lon') !== null || named('lat') !== null) {
    lon = named('lon');
    lat = named('lat');
  } else if (numbers.length === 2) {
    [lon, lat] = numbers;
  }
  if (lon === null || lat === null)
    return '"' + query + '": give a cell (402 120), an area (402 120 31 5), a longitude and ' +
           'latitude (-6.2 57.3) or a line (line 811)';
  if (!(Math.abs(lon) <= 180 && Math.abs(lat) <= 90)) return 'lon ' + lon + ', lat ' + lat + ': not on the globe';
  view.x = xOfLon(lon);
  view.y = yOfLat(lat);
  view.z = Math.max(view.z, 12);
  marker = [view.x, view.y];
  flash = null;
  const d = describe(view.x, view.y);
  return 'lon ' + lon + ', lat ' + lat + ': cell ' + d.cell.join(', ') + ', area ' + d.area.join(', ');
}

// ---------------------------------------------------------------------------
// The view in the address fragment.
const LAYER_NAMES = Object.keys(layers).filter(k => k !== 'source' || D.source !== null);

function fragmentText() {
  const digits = v => String(Number(v.toFixed(7)));
  let text = 'lon=' + digits(lonOfX(view.x)) + '&lat=' + digits(latOfY(view.y)) +
             '&zoom=' + String(Number(view.z.toFixed(3)));
  const off = LAYER_NAMES.filter(k => !layers[k]);
  if (off.length) text += '&hide=' + off.join(',');
  return text;
}

// Applies the view and layers of the fragment; returns its parameters.
function applyFragment() {
  const params = new URLSearchParams(location.hash.slice(1));
  const number = name => {
    const v = params.get(name);
    return v !== null && v.trim() !== '' && Number.isFinite(Number(v)) ? Number(v) : null;
  };
  const lon = number('lon'), lat = number('lat'), zoom = number('zoom');
  fitWhole();
  if (lon !== null) view.x = xOfLon(Math.max(-180, Math.min(180, lon)));
  if (lat !== null) view.y = yOfLat(Math.max(-90, Math.min(90, lat)));
  if (zoom !== null) view.z = clampZoom(zoom);
  const hidden = (params.get('hide') || '').split(',');
  let masksChanged = false;
  for (const k of LAYER_NAMES) {
    const on = !hidden.includes(k);
    if ((k === 'water' || k === 'land') && layers[k] !== on) masksChanged = true;
    layers[k] = on;
  }
  if (masksChanged) forgetImages();
  for (const box of document.querySelectorAll('#legend input')) box.checked = layers[box.dataset.layer];
  return params;
}

let fragmentTimer = 0;
function noteViewChanged() {
  clearTimeout(fragmentTimer);
  fragmentTimer = setTimeout(() => history.replaceState(null, '', '#' + fragmentText()), 250);
}

// ---------------------------------------------------------------------------
// The scale bar: a round length near 160 pixels.
const scaleBar = document.getElementById('scale-bar'), scaleText = document.getElementById('scale-km');
function updateScale() {
  const kmPerPixel = KM_PER_DEGREE / degreeHeight(view.z), target = 160 * kmPerPixel;
  let km = Math.pow(10, Math.floor(Math.log10(target)));
  for (const step of [5, 2])
    if (km * step <= target) {
      km *= step;
      break;
    }
  km = Number(km.toPrecision(3));
  scaleBar.style.width = (km / kmPerPixel).toFixed(1) + 'px';
  scaleText.textContent = km >= 1 ? km + ' km' : Number((km * 1000).toPrecision(3)) + ' m';
}

// ---------------------------------------------------------------------------
// Frames and input.
let framePending = false;
function requestDraw() {
  if (framePending) return;
  framePending = true;
  requestAnimationFrame(() => {
    framePending = false;
    if (drawMap(TILE_BUDGET_MS)) requestDraw();
    drawOverlay();
    noteViewChanged();
  });
}

function drawNow() {
  drawMap(Infinity);
  drawOverlay();
}

function resize() {
  cssWidth = Math.max(1, window.innerWidth);
  cssHeight = Math.max(1, window.innerHeight);
  dpr = window.devicePixelRatio || 1;
  for (const c of [map, overlay]) {
    c.width = Math.round(cssWidth * dpr);
    c.height = Math.round(cssHeight * dpr);
  }
}

function pointAt(clientX, clientY) {
  pointed = {x: view.x + (clientX - cssWidth / 2) / unitWidth(view.z),
             y: view.y + (clientY - cssHeight / 2) / unitHeight(view.z)};
  showInfo(describe(pointed.x, pointed.y));
  drawOverlay();
}

const pointers = new Map();
let gesture = null;
function startGesture() {
  const pts = [...pointers.values()];
  if (!pts.length) {
    gesture = null;
    map.classList.remove('dragging');
    return;
  }
  const mx = pts.reduce((s, p) => s + p.x, 0) / pts.length, my = pts.reduce((s, p) => s + p.y, 0) / pts.length;
  const dist = pts.length > 1 ? Math.hypot(pts[0].x - pts[1].x, pts[0].y - pts[1].y) : 0;
  gesture = {mx, my, dist, x: view.x, y: view.y, z: view.z, moved: gesture ? gesture.moved : false};
}
function moveGesture() {
  const pts = [...pointers.values()];
  const mx = pts.reduce((s, p) => s + p.x, 0) / pts.length, my = pts.reduce((s, p) => s + p.y, 0) / pts.length;
  const g = gesture;
  const dz = g.dist > 0 && pts.length > 1 ? Math.log2(Math.hypot(pts[0].x - pts[1].x, pts[0].y - pts[1].y) / g.dist) : 0;
  const x = g.x + (g.mx - cssWidth / 2) / unitWidth(g.z), y = g.y + (g.my - cssHeight / 2) / unitHeight(g.z);
  view.z = clampZoom(g.z + dz);
  view.x = x - (mx - cssWidth / 2) / unitWidth(view.z);
  view.y = y - (my - cssHeight / 2) / unitHeight(view.z);
  if (Math.hypot(mx - g.mx, my - g.my) > 3 || dz !== 0) {
    g.moved = true;
    map.classList.add('dragging');
  }
  requestDraw();
}

map.addEventListener('pointerdown', e => {
  map.setPointerCapture(e.pointerId);
  pointers.set(e.pointerId, {x: e.clientX, y: e.clientY});
  if (pointers.size === 1) gesture = null;
  startGesture();
});
map.addEventListener('pointermove', e => {
  if (pointers.has(e.pointerId)) {
    pointers.set(e.pointerId, {x: e.clientX, y: e.clientY});
    moveGesture();
  } else if (e.pointerType === 'mouse') {
    pointAt(e.clientX, e.clientY);
  }
});
const endPointer = e => {
  if (!pointers.delete(e.pointerId)) return;
  const tap = gesture && !gesture.moved && pointers.size === 0;
  startGesture();
  if (tap) pointAt(e.clientX, e.clientY);
};
map.addEventListener('pointerup', endPointer);
map.addEventListener('pointercancel', endPointer);
map.addEventListener('pointerleave', e => {
  if (e.pointerType !== 'mouse' || pointers.size) return;
  pointed = null;
  info.hidden = true;
  drawOverlay();
});
map.addEventListener('wheel', e => {
  e.preventDefault();
  const unit = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 800 : 1;
  zoomAbout(e.clientX, e.clientY, -e.deltaY * unit / 400);
  requestDraw();
}, {passive: false});

function zoomStep(dz) {
  zoomAbout(cssWidth / 2, cssHeight / 2, dz);
  requestDraw();
}
document.getElementById('zoom-in').addEventListener('click', () => zoomStep(0.5));
document.getElementById('zoom-out').addEventListener('click', () => zoomStep(-0.5));
document.getElementById('zoom-all').addEventListener('click', () => {
  fitWhole();
  requestDraw();
});
document.addEventListener('keydown', e => {
  if (e.target instanceof HTMLInputElement || e.ctrlKey || e.metaKey || e.altKey) return;
  const pan = (dx, dy) => {
    view.x += dx * cssWidth / 5 / unitWidth(view.z);
    view.y += dy * cssHeight / 5 / unitHeight(view.z);
  };
  const keys = {'+': () => zoomAbout(cssWidth / 2, cssHeight / 2, 0.5), '=': () => zoomAbout(cssWidth / 2, cssHeight / 2, 0.5),
    '-': () => zoomAbout(cssWidth / 2, cssHeight / 2, -0.5), '0': fitWhole,
    ArrowLeft: () => pan(-1, 0), ArrowRight: () => pan(1, 0), ArrowUp: () => pan(0, -1), ArrowDown: () => pan(0, 1)};
  if (!keys[e.key]) return;
  e.preventDefault();
  keys[e.key]();
  requestDraw();
});

const found = document.getElementById('found');
document.getElementById('search').addEventListener('submit', e => {
  e.preventDefault();
  found.textContent = search(document.getElementById('query').value);
  requestDraw();
});
for (const box of document.querySelectorAll('#legend input'))
  box.addEventListener('change', () => {
    layers[box.dataset.layer] = box.checked;
    if (box.dataset.layer === 'water' || box.dataset.layer === 'land') forgetImages();
    requestDraw();
  });
window.addEventListener('hashchange', () => {
  applyFragment();
  requestDraw();
});
window.addEventListener('resize', () => {
  const whole = atWholeView();
  resize();
  if (whole) fitWhole();
  drawNow();
});

// ---------------------------------------------------------------------------
// Opening: the view of the fragment or the whole region, drawn in full at
// once. Tests read what the fragment asks for from the element
// "test-output": "probe=lon,lat;..." points there, "search=text" searches,
// "bench=1" times pans and zooms, each as one line of JSON.
const testOutput = document.getElementById('test-output');
const report = (what, value) => { testOutput.textContent += what + ' ' + JSON.stringify(value) + '\n'; };
const viewText = () => ({lon: lonOfX(view.x), lat: latOfY(view.y), zoom: view.z});

resize();
const params = applyFragment();
drawNow();
ctx.getImageData(0, 0, 1, 1);  // painted, so that the time of opening holds the painting
report('open', Object.assign({ms: performance.now(), width: cssWidth, height: cssHeight, dpr}, viewText()));

for (const probe of (params.get('probe') || '').split(';').filter(s => s)) {
  const [lon, lat] = probe.split(',').map(Number);
  pointed = {x: xOfLon(lon), y: yOfLat(lat)};
  const d = describe(pointed.x, pointed.y);
  showInfo(d);
  drawOverlay();
  report('probe', d);
}
if (params.has('search')) {
  const message = search(params.get('search'));
  found.textContent = message;
  drawNow();
  report('search', Object.assign({message}, viewText()));
}
if (params.has('bench')) benchmark();

// Pans and zooms in and out about the cell with the most vertices, each
// frame timed as the interactive frames draw it (with its budget for new
// cell images, and the frames that complete it).
function benchmark() {
  const times = [];
  let worst = null;
  const frame = () => {
    let more = true;
    for (let guard = 0; more && guard < 500; ++guard) {
      const t = performance.now();
      more = drawMap(TILE_BUDGET_MS);
      drawOverlay();
      // Reading a pixel back makes the browser paint what was recorded, so
      // the time holds the painting too.
      ctx.getImageData(0, 0, 1, 1);
      octx.getImageData(0, 0, 1, 1);
      const ms = performance.now() - t;
      times.push(ms);
      if (!worst || ms > worst.ms) worst = {ms, zoom: view.z, lon: lonOfX(view.x), lat: latOfY(view.y)};
    }
  };
  const start = Object.assign({}, view);
  const busiest = cellList.reduce((a, c) => (!a || c.vertices > a.vertices ? c : a), null);
  const f = viewFrame();
  const fx = busiest ? (f.ox + (busiest.col + 0.5) * CELL_UNITS * f.sx) / dpr : cssWidth / 2;
  const fy = busiest ? (f.oy + (busiest.row + 0.5) * CELL_UNITS * f.sy) / dpr : cssHeight / 2;
  const pan = (dx, dy) => {
    view.x -= dx / unitWidth(view.z);
    view.y -= dy / unitHeight(view.z);
    frame();
  };
  for (let i = 0; i < 10; ++i) pan(23, 14);
  for (let i = 0; i < 10; ++i) pan(-23, -14);
  for (let i = 0; i < 18; ++i) {
    zoomAbout(fx, fy, 0.5);
    frame();
    pan(17, -11);
  }
  for (let i = 0; i < 18; ++i) {
    zoomAbout(fx, fy, -0.5);
    frame();
    pan(-17, 11);
  }
  times.sort((a, b) => a - b);
  Object.assign(view, start);
  drawNow();
  report('bench', {frames: times.length, median: times[times.length >> 1],
    p90: times[Math.floor(times.length * 0.9)], max: times[times.length - 1],
    worst, records: recordCount, cells: cellList.length});
}
})();
)js";

}  // namespace kav::preview
