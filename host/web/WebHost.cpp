/*
 * Puts a browser front on the desktop host: install builds one DesktopHost that opens pages
 * through openInNewTab, then swaps its two postTweet methods for share. A share runs from the
 * registry's arguments through the PNG check in C++ to shareInBrowser, whose JavaScript finishes
 * later, after the C++ call has returned.
 */
#include "host/WebHost.h"

#include <emscripten.h>

#include <cstring>

#include "host/HostRegistry.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"

namespace host {
namespace {

// A new tab that cannot reach back to the game's page.
EM_JS(int, openInNewTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        // With noopener, window.open returns null even when the tab opens, so only a thrown error
        // counts as a refusal.
        return 1;
    } catch (e) {
        console.warn('openUrl: the browser refused (' + e + ')');
        return 0;
    }
});

// The share sheet (Web Share API) with the picture when the browser takes
// files, else the text alone; without one, or when it fails (not when the
// player closes it), the text and picture are saved as downloads.
EM_JS(void, shareInBrowser, (const char* textPtr, const unsigned char* png, int pngSize), {
    var text = UTF8ToString(textPtr);
    var picture = pngSize > 0 ? HEAPU8.slice(png, png + pngSize) : null;
    function download(blob, name) {
        var a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        // The download may still be reading the blob after click() returns, so its address is
        // released ten seconds later.
        setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    }
    function save() {
        download(new Blob([text], { type: 'text/plain;charset=utf-8' }), 'zwoop-share.txt');
        if (picture) download(new Blob([picture], { type: 'image/png' }), 'zwoop-share.png');
        console.log('share: saved as downloads');
    }
    var data = { text: text };
    if (picture && typeof File === 'function') {
        var files = [new File([picture], 'zwoop.png', { type: 'image/png' })];
        // Files go into the data only after canShare accepts them; otherwise the sheet gets the
        // text alone.
        if (navigator.canShare && navigator.canShare({ files: files })) data.files = files;
    }
    if (!navigator.share || (navigator.canShare && !navigator.canShare(data))) return save();
    navigator.share(data).then(function () { console.log('share: sent through the share sheet'); },
                               function (e) { if (e && e.name === 'AbortError') return; save(); });
});

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool openUrlInTab(const std::string& url) { return openInNewTab(url.c_str()) != 0; }

}  // namespace

bool WebHost::share(const std::string& text, const std::string& imagePath) {
    std::vector<uint8_t> picture;
    if (!imagePath.empty()) {
        auto bytes = zw::FileUtils::instance().getDataFromFile(imagePath);
        // The size test comes first so that memcmp never reads past a file shorter than eight
        // bytes.
        if (bytes && bytes->size() >= sizeof kPngSignature &&
            std::memcmp(bytes->data(), kPngSignature, sizeof kPngSignature) == 0) {
            picture = std::move(*bytes);
        } else {
            zw::log("share: picture %s is missing or not a PNG file, sharing the text only", imagePath.c_str());
        }
    }
    // The script copies text and picture out of program memory before it returns, so both may be
    // freed while the sheet is open. Size 0 means no picture.
    shareInBrowser(text.c_str(), picture.data(), static_cast<int>(picture.size()));
    zw::log("share: handed to the browser (%zu characters%s)", text.size(), picture.empty() ? "" : ", a picture");
    return true;
}

DesktopHost& WebHost::install() {
    // Built on the first call and never deleted, so the registered methods stay valid until the
    // program ends.
    static DesktopHost* host = [] {
        auto* h = new DesktopHost(openUrlInTab);
        HostRegistry& reg = HostRegistry::instance();
        // Must follow the constructor, which registers the desktop's methods: add replaces the
        // entry with the same class, name and signature.
        reg.add(HostClass::Activity, "postTweet", "(Ljava/lang/String;)V",
                [](const HostArgs& args) { share(argString(args, 0)); });
        reg.add(HostClass::Activity, "postTweet", "(Ljava/lang/String;Ljava/lang/String;)V",
                [](const HostArgs& args) { share(argString(args, 0), argString(args, 1)); });
        return h;
    }();
    return *host;
}

}  // namespace host
