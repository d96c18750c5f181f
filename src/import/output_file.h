// The output of an import appears whole or not at all: it is written under
// a name of its own beside the output and renamed to the output's name only
// when the import has finished.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace kav::import {

// Calls write with a stream into the new file and puts the file in place
// as `name`. An existing file of that name is refused unless overwrite is
// set. When write throws, the new file is removed and the exception passes
// on; a file of that name that existed before stays as it was. Throws
// ImportError when the file cannot be made, written or put in place.
void WriteWholeFile(const std::string& name, bool overwrite,
                    const std::function<void(std::ostream&)>& write);

// The name the partial file has while it is written.
std::string PartialName(const std::string& name);

}  // namespace kav::import
