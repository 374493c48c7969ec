// The help, the manual pages and the shell completions against the option parser's own
// table: each names every option and no other; the pages pass man's checks; the
// completions parse in their shells; an install puts everything where it belongs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "platform/program/options.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Takes the option parser's table as the reference and holds the help, manual pages and
// completions of both programs against it. Each text is reduced to the set of option names in it,
// so order and repeats do not count; roff and fish spellings are first turned into plain dashes.
// The real tools then judge the files: man formats the pages, each shell parses its completion,
// and cmake installs the build into a scratch folder. Those tools must therefore be present where
// the tests run.
const char* const programs[] = {"brassmoor", "quillhaven"};

std::set<std::string> tableOptions() {
    std::set<std::string> names;
    for (const OptionName& option : knownOptions()) names.insert(std::string(option.name));
    return names;
}

// Every word of `text` written as an option: --name, or -h.
std::set<std::string> optionsIn(const std::string& text) {
    // The character before an option is matched as group 1, since this regex dialect has no
    // lookbehind, and the name is group 2. The lookahead consumes nothing, so one space can end an
    // option and introduce the next. In "--help" the "-h" is not taken, because a dash stands
    // before it.
    static const std::regex option(R"((^|[^\w-])(--[a-z][a-z0-9-]*[a-z0-9]|-h)(?![\w-]))");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        names.insert((*it)[2]);
    return names;
}

// roff writes a hyphen as \-.
std::string unescapedRoff(std::string text) {
    // Erasing the backslash leaves the hyphen at the same index, where the search resumes:
    // \-\-font becomes --font in two passes.
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
        text.erase(at, 1);
    return text;
}

// Its standard error alone; the output is thrown away.
ShellRun errorsOf(const std::string& command) { return runShell(command + " 2>&1 >/dev/null"); }

const std::string docBuild = DOC_BUILD_DIR;

TEST(Documentation, HelpAndManualPagesNameEveryOptionOfTheParserAndNoOther) {
    const std::set<std::string> table = tableOptions();
    for (const char* program : programs) {
        // Comparing whole sets fails both for an option left out and for one the parser does not
        // know.
        EXPECT_EQ(optionsIn(usageText(program)), table) << program << " --help";
        const std::string page = readFile(docBuild + "/man/" + program + ".6");
        EXPECT_EQ(optionsIn(unescapedRoff(page)), table) << program << ".6";
    }
}

TEST(Documentation, ManualPagesShowWithoutWarnings) {
    for (const char* program : programs) {
        const std::string page = docBuild + "/man/" + program + ".6";
        // MANWIDTH fixes the line length, so warnings do not depend on the tester's terminal; -l
        // takes a file path instead of searching the installed pages.
        const auto [errors, status] = errorsOf("MANWIDTH=80 man --warnings -l '" + page + "'");
        EXPECT_EQ(status, 0) << page;
        EXPECT_EQ(errors, "") << page;
        const auto [shown, _] = runShell("MANWIDTH=80 man -l '" + page + "'");
        // A page that formats to nothing would give no warnings either, so a known heading must
        // show.
        EXPECT_NE(shown.find("EXIT STATUS"), std::string::npos) << shown;
    }
}

TEST(Documentation, CompletionsOfEveryShellCompleteEveryOptionAndParse) {
    const std::set<std::string> table = tableOptions();
    for (const char* program : programs) {
        const std::string p = program;
        // With -n each shell reads the script for syntax without running it.
        const struct {
            std::string file, check;
        } shells[] = {
            {docBuild + "/shell/bash/" + p, "bash -n"},
            {docBuild + "/shell/zsh/_" + p, "zsh -n"},
            {docBuild + "/shell/fish/" + p + ".fish", "fish -n"},
        };
        for (const auto& shell : shells) {
            std::string text = readFile(shell.file);
            // fish names options without their dashes: -l font, -s h.
            text = std::regex_replace(text, std::regex(" -l ([a-z])"), " --$1");
            text = std::regex_replace(text, std::regex(" -s ([a-z])"), " -$1");
            std::set<std::string> named = optionsIn(text);
            for (const std::string& option : table)
                EXPECT_TRUE(named.count(option)) << shell.file << ": " << option;
            const auto [errors, status] = errorsOf(shell.check + " '" + shell.file + "'");
            EXPECT_EQ(status, 0) << shell.file << ": " << errors;
        }
    }
    // bash offers the choices that the help lists for a value.
    const auto [offered, status] = errorsOf("bash -c 'source " + docBuild +
                                            "/shell/bash/brassmoor; COMP_WORDS=(brassmoor --font \"\"); "
                                            "COMP_CWORD=2; _brassmoor; echo \"${COMPREPLY[*]}\" >&2'");
    // COMP_CWORD 2 points at the empty word after --font, so nothing narrows the choices. The
    // script echoes to standard error because errorsOf keeps only that stream, and a complaint
    // from bash would break the equality too.
    EXPECT_EQ(offered, "oscar hardcore\n");
    EXPECT_EQ(status, 0);
}

TEST(Documentation, AnInstallHasTheProgramsStampedTheirPagesCompletionsAndDocuments) {
    const fs::path prefix = fs::temp_directory_path() / ("install-" + std::to_string(getpid()));
    // Process ids come round again, and files left from an older install would satisfy the
    // existence checks below.
    fs::remove_all(prefix);
    const auto [errors, status] =
        errorsOf("cmake --install '" + buildPath("") + "' --prefix '" + prefix.string() + "'");
    ASSERT_EQ(status, 0) << errors;
    // A std::string rather than a const char*, so that program + ".6" joins text.
    for (const std::string program : programs) {
        const std::string bin = readFile((prefix / "bin" / program).string());
        // Below 128 bytes the unsigned subtraction on the next line would wrap and substr would
        // throw.
        ASSERT_GT(bin.size(), 128u);
        // A SAUCE record is the last 128 bytes of a file and opens with its name and the version
        // "00".
        EXPECT_EQ(bin.substr(bin.size() - 128, 7), "SAUCE00") << program;
        EXPECT_TRUE(fs::exists(prefix / "share/man/man6" / (program + ".6"))) << program;
        EXPECT_TRUE(fs::exists(prefix / "share/bash-completion/completions" / program)) << program;
        EXPECT_TRUE(fs::exists(prefix / "share/zsh/site-functions" / ("_" + program))) << program;
        EXPECT_TRUE(fs::exists(prefix / "share/fish/vendor_completions.d" / (program + ".fish"))) << program;
        const auto [warnings, shown] =
            errorsOf("MANWIDTH=80 man --warnings -l '" +
                     (prefix / "share/man/man6" / (program + ".6")).string() + "'");
        EXPECT_EQ(warnings, "") << program;
        EXPECT_EQ(shown, 0) << program;
    }
    EXPECT_TRUE(fs::exists(prefix / "share/doc/textmovies/README.md"));
    EXPECT_TRUE(fs::exists(prefix / "share/doc/textmovies/LICENSE"));
    fs::remove_all(prefix);
}

}  // namespace
