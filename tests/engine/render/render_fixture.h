// A small drawing fixture for the render tests: a reset director of a chosen
// design size, SDL's software renderer over an XRGB8888 picture of that size
// attached to the backend, a fresh writable folder, an empty texture cache, and
// every log line captured; and the area a draw list covers.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdl/render/SdlBackend.h"
#include "zw/Director.h"
#include "zw/DrawList.h"
#include "zw/FileUtils.h"
#include "zw/Log.h"
#include "zw/Ref.h"
#include "zw/Scene.h"
#include "zw/Texture.h"

namespace rendertest {

// Total area of a draw list's triangles, in square world units.
inline float area(const zw::DrawList& list) {
    const auto& v = list.vertices();
    const auto& i = list.indices();
    float sum = 0;
    for (std::size_t k = 0; k + 2 < i.size(); k += 3)
        sum += std::fabs(zw::Vec2::cross(v[i[k + 1]].pos - v[i[k]].pos, v[i[k + 2]].pos - v[i[k]].pos)) / 2;
    return sum;
}

class DrawFixture : public ::testing::Test {
protected:
    virtual zw::Size design() const { return {64.f, 48.f}; }

    void SetUp() override {
        logs_ = std::make_unique<zw::LogCapture>();
        zw::Director::instance().reset();
        zw::Director::instance().setDesignSize(design());
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("zwoop_render_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        zw::FileUtils::instance().setWritablePath(dir_.string());
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(design().width),
                                                  static_cast<int>(design().height), 32, SDL_PIXELFORMAT_XRGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        zw::sdl::attachRenderer(renderer_, surface_);
    }

    void TearDown() override {
        zw::Director::instance().reset();
        zw::ReleasePool::instance().drain();
        zw::TextureCache::instance().removeAll();
        zw::sdl::attachRenderer(nullptr, nullptr);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        if (HasFailure())
            for (const auto& line : logs_->lines()) std::cerr << "log: " << line << "\n";
        logs_.reset();
    }

    // A scene that is running (entered) with one frame stepped.
    zw::Scene* runScene() {
        zw::Scene* scene = zw::Scene::create();
        zw::Director::instance().runWithScene(scene);
        zw::Director::instance().stepFrame(1.f / 60.f);
        return scene;
    }

    void draw() {
        zw::sdl::drawFrame();
        SDL_RenderFlush(renderer_);
    }

    // The pixel at design point (x, y), origin bottom left, as 0xRRGGBB.
    uint32_t pixel(int x, int y) const { return pixelOf(surface_, x, static_cast<int>(design().height) - 1 - y); }

    // Row `row` from the top, of an XRGB8888 or ARGB8888 picture.
    static uint32_t pixelOf(SDL_Surface* s, int x, int row) {
        return static_cast<const uint32_t*>(s->pixels)[row * (s->pitch / 4) + x] & 0xFFFFFFu;
    }

    zw::LogCapture& logs() { return *logs_; }
    const std::filesystem::path& dir() const { return dir_; }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;

private:
    std::unique_ptr<zw::LogCapture> logs_;
    std::filesystem::path dir_;
};

}  // namespace rendertest
