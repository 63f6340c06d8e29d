// The program's one entry into the engine: reads the input script (a malformed
// one ends the run with exit code 2 before anything starts), then runs the window
// or the headless loop (in the browser, the loop the browser drives).
#include <cstdio>

#include "sdl/platform/HeadlessLoop.h"
#include "sdl/platform/WindowLoop.h"
#ifdef __EMSCRIPTEN__
#include "sdl/platform/web/BrowserLoop.h"
#endif
#include "zw/Application.h"
#include "zw/Director.h"
#include "zw/InputScript.h"
#include "zw/Log.h"
#include "zw/Printable.h"
#include "zw/Settings.h"
#include "zw/Texture.h"

namespace zw {

bool usesHalfSet(const RunOptions& options, float pixelsPerUnit) {
    switch (options.assets) {
        case AssetSet::Full: return false;
        case AssetSet::Half: return true;
        case AssetSet::Auto: break;
    }
    return pixelsPerUnit > 0.f && pixelsPerUnit <= options.halfSetMaxScale;
}

namespace sdl {

void chooseAssetSet(const RunOptions& options) {
    const float scale = Director::instance().getContentScale();
    const bool half = usesHalfSet(options, scale);
    TextureCache::instance().setHalfSet(half);
    log("pictures: the %s set (%.2f screen pixels a unit)", half ? "half-size" : "full-size", static_cast<double>(scale));
}

}  // namespace sdl

int runApplication(Application& app, const RunOptions& options) {
    bool hasScript = !options.scriptPath.empty();
    ParsedScript script;
    if (hasScript) {
        script = loadInputScript(options.scriptPath);
        if (script.error) {
            const ScriptError& err = *script.error;
            const std::string path = printable(options.scriptPath);
            if (err.line > 0)
                std::fprintf(stderr, "zwoop: %s:%d: %s\n", path.c_str(), err.line, err.message.c_str());
            else
                std::fprintf(stderr, "zwoop: %s: %s\n", path.c_str(), err.message.c_str());
            return 2;
        }
    }
    Director::instance().setDesignSize(options.designSize);
#ifdef __EMSCRIPTEN__
    if (!options.headless) return sdl::runInBrowser(app, options, std::move(script.commands), hasScript);
#endif
    int code = options.headless
                   ? sdl::HeadlessLoop(app, options, std::move(script.commands), hasScript).run()
                   : sdl::WindowLoop(app, options, std::move(script.commands), hasScript).run();
    Settings::instance().close();
    return code;
}

}  // namespace zw
