#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Why an argument cannot be used, or empty when it can.
using TakeArgument = std::function<std::string(const std::string& value)>;

// One option of a program's command line. take gets its value, or an empty
// string for an option that takes none.
struct CommandLineOption {
    const char* name;  // the long form, without its "--"
    char letter;       // the short form, or 0 for none
    bool takesValue;
    TakeArgument take;
};

// What an option without a value does most often: sets flag.
TakeArgument setsFlag(bool& flag);

// For an option whose value may not be empty: stores it in text, or refuses
// an empty one with faultWhenEmpty.
TakeArgument storesText(std::optional<std::string>& text, std::string faultWhenEmpty);

// Reads args (the program name left out) with the C library's getopt_long, as
// users of the system's own tools expect: options before, between and after
// the operands, "--name VALUE" or "--name=VALUE", unique abbreviations of the
// long names, "--" ending the options. Options and operands are taken in the
// order given; the first that cannot be used ends the reading, and its fault,
// naming the argument, is returned. Empty when the whole line was taken.
std::string readCommandLine(const std::vector<std::string>& args,
                            const std::vector<CommandLineOption>& options,
                            const TakeArgument& takeOperand);
