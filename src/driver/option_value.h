// The value of a command-line option, in every form the tools take it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kav {

// The value of option args[i] when it is the named option: "--name=value",
// "--name value", or for a short name "-xvalue" and "-x value"; i then
// stands on the last argument used. An option without its value throws
// UsageError, the tool's own error for a command line it cannot use.
template <class UsageError>
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const std::string& long_name, char short_name = 0) {
  const std::string& a = args[i];
  if (a == "--" + long_name || (short_name != 0 && a == std::string("-") + short_name)) {
    if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
    return args[++i];
  }
  if (a.rfind("--" + long_name + "=", 0) == 0) return a.substr(long_name.size() + 3);
  if (short_name != 0 && a.size() > 2 && a[0] == '-' && a[1] == short_name) return a.substr(2);
  return std::nullopt;
}

}  // namespace kav
