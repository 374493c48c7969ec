// A movie in tmux at the common default size, 80x24: the notice says what to do, q quits
// and the pane is left as it was found.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/run_program.h"

namespace {

using namespace std::chrono_literals;

// A tmux server of the test's own, on a socket in a folder of its own.
class Tmux {
public:
    Tmux() {
        char pattern[] = "/tmp/tmux_test_XXXXXX";
        directory_ = mkdtemp(pattern);
        std::ofstream(directory_ + "/tmux.conf") << "set -g status off\n"
                                                    "set -g default-terminal tmux-256color\n";
    }
    ~Tmux() {
        run("kill-server");
        std::filesystem::remove_all(directory_);
    }
    // A tmux command's output.
    std::string run(const std::string& command) const {
        const std::string line =
            "tmux -S " + directory_ + "/socket -f " + directory_ + "/tmux.conf " + command + " 2>/dev/null";
        return runShell(line).out;
    }
    bool waitFor(const std::function<bool()>& done) const {
        for (const auto end = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < end;) {
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    std::string directory_;
};

TEST(MovieInTmux, AtEightyByTwentyFourSaysWhatToDoAndQuitsOnQ) {
#ifndef BRASSMOOR_PROGRAM
    GTEST_SKIP() << "brassmoor is not built";
#else
    if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "no tmux";
    Tmux tmux;
    // A stand-in shell that says how the program ended and then waits, so that the pane's
    // modes can be read after it.
    tmux.run("new-session -d -x 80 -y 24 -s notice 'env LANG=C.UTF-8 " BRASSMOOR_PROGRAM
             "; echo ended $?; exec sleep 60'");
    const auto pane = [&] { return tmux.run("capture-pane -p -t notice"); };
    ASSERT_TRUE(tmux.waitFor([&] { return pane().find("--window") != std::string::npos; })) << pane();
    EXPECT_NE(pane().find("needs 80x25, this terminal is 80x24"), std::string::npos) << pane();
    EXPECT_NE(pane().find("make it 25 rows, or run with --window"), std::string::npos);
    EXPECT_EQ(tmux.run("display -p -t notice '#{alternate_on}'"), "1\n");
    tmux.run("send-keys -t notice q");
    ASSERT_TRUE(tmux.waitFor([&] { return pane().find("ended ") != std::string::npos; })) << pane();
    EXPECT_NE(pane().find("ended 0"), std::string::npos) << pane();
    // The normal screen, a visible cursor, autowrap, the keys in their normal mode.
    EXPECT_EQ(tmux.run("display -p -t notice "
                       "'#{alternate_on} #{cursor_flag} #{wrap_flag} #{keypad_cursor_flag} #{keypad_flag}'"),
              "0 1 1 0 0\n");
#endif
}

}  // namespace
