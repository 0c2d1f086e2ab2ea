#include "app/command_line_options.h"

#include <getopt.h>

#include <string_view>

namespace {

// Long options answer with their index above every letter, so that a letter
// and a long form of its own never meet.
constexpr int firstLongCode = 256;

const CommandLineOption* optionOfCode(const std::vector<CommandLineOption>& options, int code) {
    if (code >= firstLongCode && code < firstLongCode + int(options.size())) {
        return &options[std::size_t(code - firstLongCode)];
    }
    for (const CommandLineOption& option : options) {
        if (option.letter != 0 && option.letter == code) {
            return &option;
        }
    }
    return nullptr;
}

std::string spelling(const CommandLineOption& option) {
    return std::string("--") + option.name;
}

// The long option as written, without a value given after "=".
std::string longNameIn(const char* argument) {
    const std::string_view text(argument);
    return std::string(text.substr(0, text.find('=')));
}

std::string unknownLongOption(const std::vector<CommandLineOption>& options,
                              const std::string& written) {
    int matches = 0;
    for (const CommandLineOption& option : options) {
        matches += spelling(option).starts_with(written) ? 1 : 0;
    }
    return matches > 1 ? "option '" + written + "' is ambiguous"
                       : "unknown option '" + written + "'";
}

}  // namespace

TakeArgument setsFlag(bool& flag) {
    return [&flag](const std::string&) {
        flag = true;
        return std::string();
    };
}

TakeArgument storesText(std::optional<std::string>& text, std::string faultWhenEmpty) {
    return [&text, fault = std::move(faultWhenEmpty)](const std::string& value) {
        if (value.empty()) {
            return fault;
        }
        text = value;
        return std::string();
    };
}

std::string readCommandLine(const std::vector<std::string>& args,
                            const std::vector<CommandLineOption>& options,
                            const TakeArgument& takeOperand) {
    std::vector<option> longOptions;
    // "-": operands come back in place, as code 1; ":": a missing value is told
    // apart from an unknown option, and getopt prints nothing of its own.
    std::string letters = "-:";
    for (std::size_t i = 0; i < options.size(); ++i) {
        const CommandLineOption& option = options[i];
        longOptions.push_back({option.name, option.takesValue ? required_argument : no_argument,
                               nullptr, firstLongCode + int(i)});
        if (option.letter != 0) {
            letters += option.letter;
            letters += option.takesValue ? ":" : "";
        }
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    std::vector<std::string> words{"program"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // 0 starts getopt afresh, forgetting any earlier command line.
    optind = 0;
    opterr = 0;
    const int argc = int(words.size());
    for (int code; (code = getopt_long(argc, argv.data(), letters.c_str(), longOptions.data(),
                                       nullptr)) != -1;) {
        std::string fault;
        if (code == 1) {
            fault = takeOperand(optarg);
        } else if (code == ':') {
            fault = spelling(*optionOfCode(options, optopt)) + " needs a value";
        } else if (code == '?') {
            const CommandLineOption* known = optionOfCode(options, optopt);
            if (known != nullptr) {
                fault = spelling(*known) + " takes no value";
            } else if (optopt == 0) {
                fault = unknownLongOption(options, longNameIn(argv[optind - 1]));
            } else {
                fault = std::string("unknown option '-") + char(optopt) + "'";
            }
        } else {
            const CommandLineOption& option = *optionOfCode(options, code);
            fault = option.take(option.takesValue ? optarg : "");
        }
        if (!fault.empty()) {
            return fault;
        }
    }
    // What follows "--" is left where it was.
    for (int operand = optind; operand < argc; ++operand) {
        if (std::string fault = takeOperand(argv[std::size_t(operand)]); !fault.empty()) {
            return fault;
        }
    }
    return "";
}
