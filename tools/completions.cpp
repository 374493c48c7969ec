// completions: writes the programs' bash, zsh or fish completion from the option
// parser's own table, each option's value taken from the help: a list of choices
// (oscar|hardcore), a file, a folder, or free text.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/program/options.h"

namespace {

// Builds a shell completion script from the option table and the program's help text. For each
// known option, describe finds its help line and works out a Completion: its description and the
// kind of value it takes. The list then goes to bash, zsh or fish, which each return the whole
// script as a string, and main writes that to the output file. The link between help and script is
// the help's layout, so a change to its indent or description column must be matched here.
struct Completion {
    std::string name;         // "--font"
    std::string description;  // the help's words for it
    enum class Value { none, text, file, folder, choice } value = Value::none;
    std::vector<std::string> choices;
};

// Counted from 0: in a help line the description starts at index 26, and index 25 must be a space.
constexpr std::size_t descriptionColumn = 26;

// The help line that starts with `name` ("  --font oscar|hardcore ...", "  -h, --help ...")
// and where its value's name starts in it; npos when the option has no line of its own.
std::size_t helpLine(const std::string& help, const std::string& name, std::size_t& valueStart) {
    // The option may be followed by a value or words, end its line, or come after a short form and
    // a comma. The space or newline closing each pattern keeps a name from matching a longer one
    // that starts with it.
    for (const std::string& head : {"\n  " + name + " ", "\n  " + name + "\n", ", " + name + " "}) {
        const std::size_t at = help.find(head);
        if (at == std::string::npos) continue;
        // For the first two patterns this finds the newline they begin with; for the comma form it
        // goes back to the newline before the short option.
        const std::size_t line = help.rfind('\n', at + 1) + 1;
        // The offset is within the line: in "  --font oscar" it is 9, the index of the "o". A
        // pattern ending in a newline is cut by one, so the offset is the line's end and the value
        // comes out empty.
        valueStart = at + head.size() - line - (head.back() == '\n' ? 1 : 0);
        return line;
    }
    return std::string::npos;
}

// The help's line for `name` and the one after it (long value names push the words there).
Completion describe(const OptionName& option, const std::string& help) {
    Completion completion{std::string(option.name), "", Completion::Value::none, {}};
    std::size_t valueStart = 0;
    const std::size_t at = helpLine(help, completion.name, valueStart);
    if (at == std::string::npos) {  // an alias (--colors): no line of its own
        if (option.takesValue) completion.value = Completion::Value::text;
        return completion;
    }
    const std::size_t end = help.find('\n', at);
    const std::string line = help.substr(at, end - at);
    // When the value ends the line this is npos, and substr cuts the oversized count down to what
    // is left.
    const std::size_t valueEnd = line.find(' ', valueStart);
    const std::string value = option.takesValue ? line.substr(valueStart, valueEnd - valueStart) : "";
    // "  --font oscar|hardcore" is 23 characters long, so its description still fits on the same
    // line. A value that reaches index 25 has pushed the words to the next line.
    if (line.size() > descriptionColumn && line[descriptionColumn - 1] == ' ') {
        completion.description = line.substr(descriptionColumn);
    } else {
        const std::size_t next = help.find('\n', end + 1);
        // The next line's first 26 characters are dropped unread, so the help must indent a moved
        // description to that column.
        completion.description = help.substr(end + 1 + descriptionColumn, next - end - 1 - descriptionColumn);
    }
    if (!option.takesValue) return completion;
    // Words in capitals name what to give (N|NAME); the others are the values themselves.
    const bool literal =
        std::none_of(value.begin(), value.end(), [](unsigned char c) { return std::isupper(c); });
    if (literal && value.find('|') != std::string::npos) {
        completion.value = Completion::Value::choice;
        // The bound is <= so that the last word is taken too. For "oscar|hardcore" the bars are at
        // 5 and then 14, the size, and `from` goes 0, 6, 15, which ends the loop.
        for (std::size_t from = 0; from <= value.size();) {
            const std::size_t bar = std::min(value.find('|', from), value.size());
            completion.choices.push_back(value.substr(from, bar - from));
            from = bar + 1;
        }
    } else if (value == "DIR") {
        completion.value = Completion::Value::folder;
    } else if (value.rfind("FILE", 0) == 0) {
        // Matches any value name that begins with FILE, whereas a folder must be exactly DIR.
        completion.value = Completion::Value::file;
    } else {
        completion.value = Completion::Value::text;
    }
    return completion;
}

std::string joined(const std::vector<std::string>& words, const std::string& between) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : between) + word;
    return out;
}

// Within single quotes for the shells, and for zsh within an option's [description].
std::string singleQuoted(const std::string& text, bool zshDescription) {
    std::string out;
    for (const char c : text) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so this closes the quotes, writes an
            // escaped quote and opens them again.
            out += "'\\''";
        } else if (zshDescription && (c == '[' || c == ']' || c == ':')) {
            // Brackets delimit the description in an _arguments spec and colons separate its
            // parts, so both need a backslash to be read as text.
            out += std::string("\\") + c;
        } else {
            out += c;
        }
    }
    return out;
}

// The generated function looks at the word before the cursor. Options with a choice get a branch
// each, since their lists differ; those taking files, folders or text share one branch a kind. An
// option without a value has no branch, so after it the function falls through to offering all the
// option names.
std::string bash(const std::string& program, const std::vector<Completion>& options) {
    std::vector<std::string> all, files, folders, texts;
    std::string choices;
    for (const Completion& o : options) {
        all.push_back(o.name);
        if (o.value == Completion::Value::file) files.push_back(o.name);
        if (o.value == Completion::Value::folder) folders.push_back(o.name);
        if (o.value == Completion::Value::text) texts.push_back(o.name);
        if (o.value == Completion::Value::choice)
            choices += "        " + o.name + ") COMPREPLY=($(compgen -W '" + joined(o.choices, " ") +
                       "' -- \"$cur\")); return ;;\n";
    }
    const auto branch = [](const std::vector<std::string>& names, const std::string& then) {
        // A case branch with no pattern is a syntax error in bash, so an empty group is left out
        // altogether.
        return names.empty() ? std::string() : "        " + joined(names, "|") + ") " + then + "\n";
    };
    const std::string function = "_" + program;
    return "# bash completion for " + program + ", generated from its option table.\n" + function +
           "() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    case $prev in\n" +
           choices + branch(files, "compopt -o filenames; COMPREPLY=($(compgen -f -- \"$cur\")); return ;;") +
           branch(folders, "compopt -o filenames; COMPREPLY=($(compgen -d -- \"$cur\")); return ;;") +
           branch(texts, "return ;;") +
           "    esac\n"
           "    COMPREPLY=($(compgen -W '" +
           joined(all, " ") + "' -- \"$cur\"))\n}\ncomplete -F " + function + " " + program + "\n";
}

std::string zsh(const std::string& program, const std::vector<Completion>& options) {
    std::string out = "#compdef " + program + "\n# zsh completion for " + program +
                      ", generated from its option table.\n_arguments -s \\\n";
    for (const Completion& o : options) {
        std::string spec = o.name + "[" + singleQuoted(o.description, true) + "]";
        switch (o.value) {
            case Completion::Value::none: break;
            // The blank action offers no matches but still marks the option as taking a value.
            case Completion::Value::text: spec += ":value: "; break;
            case Completion::Value::file: spec += ":file:_files"; break;
            case Completion::Value::folder: spec += ":folder:_files -/"; break;
            case Completion::Value::choice: spec += ":value:(" + joined(o.choices, " ") + ")"; break;
        }
        out += "  '" + spec + "' \\\n";
    }
    // Every line before this one ends in a backslash, so the command needs a last line to finish
    // it.
    return out + "  && return 0\n";
}

std::string fish(const std::string& program, const std::vector<Completion>& options) {
    std::string out = "# fish completion for " + program + ", generated from its option table.\n";
    for (const Completion& o : options) {
        // fish wants names without dashes: "--font" becomes "-l font" and "-h" becomes "-s h".
        out += "complete -c " + program +
               (o.name.rfind("--", 0) == 0 ? " -l " + o.name.substr(2) : " -s " + o.name.substr(1));
        // -f turns file names off, -r requires a value, -x does both, and -F asks for file names
        // even where another rule turns them off.
        switch (o.value) {
            case Completion::Value::none: out += " -f"; break;
            case Completion::Value::text: out += " -x"; break;
            case Completion::Value::file: out += " -r -F"; break;
            case Completion::Value::folder: out += " -x -a '(__fish_complete_directories)'"; break;
            case Completion::Value::choice: out += " -x -a '" + joined(o.choices, " ") + "'"; break;
        }
        if (!o.description.empty()) out += " -d '" + singleQuoted(o.description, false) + "'";
        out += "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: completions bash|zsh|fish PROGRAM OUT\n");
        return 2;
    }
    const std::string shell = argv[1], program = argv[2];
    const std::string help = usageText(program.c_str());
    std::vector<Completion> options;
    for (const OptionName& option : knownOptions()) options.push_back(describe(option, help));
    // An empty text stands for an unknown shell, which works because each generator writes at
    // least its header. The output file is opened only after that test, so a mistyped shell leaves
    // an existing file alone.
    const std::string text = shell == "bash"   ? bash(program, options)
                             : shell == "zsh"  ? zsh(program, options)
                             : shell == "fish" ? fish(program, options)
                                               : "";
    if (text.empty()) {
        std::fprintf(stderr, "completions: no shell '%s'\n", shell.c_str());
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << text;
    // Flushing here brings a failed open or write into the exit code; the destructor would lose
    // it.
    return out.flush() ? 0 : 1;
}
