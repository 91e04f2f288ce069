/*
 * Implements the backend interface with stubs for input, window output and audio, while the clock
 * and sleeping are real. No SDL object is created until the first screenshot, which builds a
 * surface, a software renderer on it and the scene renderer, in that order. Later screenshots
 * redraw into the same three, and the destructor releases them in reverse.
 */
#include <chrono>
#include <memory>
#include <thread>

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include "../App.h"
#include "Backends.h"
#include "PngWriter.h"
#include "Renderer.h"

namespace engine {

namespace {

// The same frame logic as the window, without a window or a sound device. Screenshots are drawn by
// the shared Renderer into a software renderer on an offscreen surface, kept between shots so that
// decoded sprites and rendered texts are reused.
class HeadlessBackend final : public Backend {
  public:
    // Sizes below 1 are raised to 1, so options of 0 x 720 give a 1 x 720 surface.
    explicit HeadlessBackend(const AppOptions& options)
        : width_(std::max(1, options.width)),
          height_(std::max(1, options.height)),
          start_(std::chrono::steady_clock::now()) {}

    ~HeadlessBackend() override {
        // The scene renderer's caches were built on sdl_, and sdl_ draws into surface_, so each
        // goes before what it depends on.
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool PumpEvents(Input&) override { return true; }
    void Render() override {}

    bool Screenshot(const std::string& path, std::string& error) override {
        if (!App::Exists()) {
            error = "screenshot: no application";
            return false;
        }
        if (!Offscreen(error)) return false;
        renderer_->Draw(App::Get().scenes(), App::Get().resources());
        return SaveRendererPng(sdl_, path, error);
    }

    // Seconds since construction on a monotonic clock, so changing the system time cannot make it
    // jump.
    double RealTime() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void Sleep(double seconds) override {
        if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    int PlayClip(const AudioClip&, bool, float) override { return -1; }
    void StopChannel(int) override {}
    void SetChannelVolume(int, float) override {}
    void SetTextInput(bool) override {}
    void KeepScreenOn() override {}

  private:
    bool Offscreen(std::string& error) {
        // renderer_ is set last, so a non-null value means the surface and sdl_ exist too.
        if (renderer_) return true;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
        // Covers both failures, since sdl_ stays null without a surface. Clearing surface_ lets
        // the next call start again and keeps the destructor from freeing it twice.
        if (!sdl_) {
            error = std::string("screenshot: no software renderer: ") + SDL_GetError();
            if (surface_) SDL_FreeSurface(surface_);
            surface_ = nullptr;
            return false;
        }
        renderer_ = std::make_unique<Renderer>(sdl_);
        return true;
    }

    int width_, height_;
    std::chrono::steady_clock::time_point start_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const AppOptions& options) {
    return std::make_unique<HeadlessBackend>(options);
}

}  // namespace engine
