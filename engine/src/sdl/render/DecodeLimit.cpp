#include "sdl/render/DecodeLimit.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace zw {
namespace {

SDL_malloc_func g_malloc = nullptr;
SDL_calloc_func g_calloc = nullptr;
SDL_realloc_func g_realloc = nullptr;
SDL_free_func g_free = nullptr;
std::atomic<std::size_t> g_limit{SIZE_MAX};

void* limitedMalloc(std::size_t n) { return n > g_limit.load() ? nullptr : g_malloc(n); }
void* limitedCalloc(std::size_t count, std::size_t each) {
    if (each != 0 && count > g_limit.load() / each) return nullptr;
    return g_calloc(count, each);
}
void* limitedRealloc(void* p, std::size_t n) { return n > g_limit.load() ? nullptr : g_realloc(p, n); }

// The limited functions wrap SDL's own once and stay installed; with no window
// open they only pass calls through.
void install() {
    static const bool installed = [] {
        SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
        return SDL_SetMemoryFunctions(limitedMalloc, limitedCalloc, limitedRealloc, g_free) == 0;
    }();
    (void)installed;
}

}  // namespace

DecodeLimit::DecodeLimit(std::size_t maxBytes) {
    install();
    previous_ = g_limit.exchange(maxBytes);
}

DecodeLimit::~DecodeLimit() { g_limit.store(previous_); }

}  // namespace zw
