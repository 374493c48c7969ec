// Loading the window front-end: the module lies beside the program in the build tree and
// in lib/textmovies under the installation prefix, and is looked for only there, by the
// program's own location, never on a search path.
#include "platform/program/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/window/module.h"

namespace {

namespace fs = std::filesystem;

fs::path programFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

}  // namespace

std::unique_ptr<Frontend> openWindowModule(const WindowOptions& options) {
    const fs::path folder = programFolder();
    const std::array<fs::path, 2> places = {folder / windowModuleFile,
                                            folder / ".." / "lib" / "textmovies" / windowModuleFile};
    std::string reason = "the window module " + std::string(windowModuleFile) + " is not installed";
    for (const fs::path& place : places) {
        std::error_code error;
        if (folder.empty() || !fs::exists(place, error)) continue;
        // Kept loaded for the rest of the run: the front-end's code lives in it.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            reason = dlerror();
            break;
        }
        auto* open = reinterpret_cast<decltype(&textmoviesOpenWindow)>(dlsym(module, windowModuleEntry));
        if (open == nullptr) {
            reason = dlerror();
            break;
        }
        return std::unique_ptr<Frontend>(open(options));
    }
    throw FrontendError("cannot open a window: " + reason);
}
