#include "lwm/templates.h"

namespace kav {

void InitTemplates(State& s) {
  s.TplRule = "; " + std::string(105, '-');
  s.TplMacros = "include TDFMacros.inc";
  s.TplHeaders = "include TDFHeaders.inc";
  s.TplComment = ";  LWM Method1 LWM-Masks 47.5  8.5";
  s.TplBlank = " ";
  s.TplLWMHeader = "LWMHeader   label   word";
  s.TplFileHeader = "    LWMFileHeader 513, LWMIndexStart, LWMStart, LWMEnd";
  s.TplLWMStart = "LWMStart        label   word";
  s.TplDatamark0 = "    datamark_v0 label   word";
  s.TplIndexStart = "    LWMIndexStart   label   word";
  s.TplIndexData = "    LWMIndexData    label   word";
  s.TplLWMEnd = "LWMEnd      label   word";
}

void WriteFileHeader(State&) {}
void WriteLWMHeader(State&) {}

}  // namespace kav
