#include <chrono>
#include <memory>
#include <thread>

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include "../App.h"
#include "../ui/Canvas.h"
#include "Backends.h"
#include "PngWriter.h"
#include "Renderer.h"
#include "SdlAudio.h"
#include "SdlEvents.h"

namespace engine {

namespace {

// The real window: SDL2 video with a vsynced renderer drawing at the output's full pixel size
// (HiDPI), mouse, touch and keyboard, and SDL2_mixer audio when a device answers.
class SdlBackend final : public Backend {
  public:
    SdlBackend(SDL_Window* window, SDL_Renderer* renderer, bool loopPaces)
        : window_(window),
          sdl_(renderer),
          renderer_(std::make_unique<Renderer>(renderer)),
          loopPaces_(loopPaces),
          start_(std::chrono::steady_clock::now()) {
        // SDL starts with text input on; only a focused field wants it (and the on-screen keyboard).
        SDL_StopTextInput();
        UpdateSize();
    }

    ~SdlBackend() override {
        renderer_.reset();
        audio_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void StartAudio() { audio_ = std::make_unique<SdlAudio>(); }

    int width() const override { return pixelWidth_; }
    int height() const override { return pixelHeight_; }

    bool PumpEvents(Input& input) override {
        bool keepRunning = true;
        PointerSpace space = PointerSpace::For(windowWidth_, windowHeight_, pixelWidth_, pixelHeight_);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateSize();
                space = PointerSpace::For(windowWidth_, windowHeight_, pixelWidth_, pixelHeight_);
            }
            // The device's textures are gone (a phone's GPU context lost, a Direct3D device reset): fresh
            // caches load them again, instead of drawing with dead ones until the game restarts.
            if (e.type == SDL_RENDER_DEVICE_RESET) renderer_ = std::make_unique<Renderer>(sdl_);
            if (!App::Exists()) continue;
            if (!translator_.Dispatch(e, space, input, App::Get().events())) keepRunning = false;
        }
        // Text input (and a phone's on-screen keyboard) is on exactly while a field has the focus.
        if (App::Exists()) SetTextInput(App::Get().events().focused() != nullptr);
        return keepRunning;
    }

    void Render() override {
        if (!App::Exists()) return;
        // Nobody sees a hidden or minimised window (on a phone, the game in the background), and a
        // phone may have taken its surface away. Without a frame cap the present is what paces the
        // loop, so the frame waits as long as one would instead of spinning.
        if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) {
            if (!loopPaces_) Sleep(1.0 / 60);
            return;
        }
        renderer_->Draw(App::Get().scenes(), App::Get().resources());
        SDL_RenderPresent(sdl_);
        ++presented_;
    }
    std::uint64_t framesPresented() const override { return presented_; }

    bool Screenshot(const std::string& path, std::string& error) override {
        if (!App::Exists()) {
            error = "screenshot: no application";
            return false;
        }
        // Drawn afresh and read back before presenting: the back buffer's content after a present is
        // undefined on some drivers.
        renderer_->Draw(App::Get().scenes(), App::Get().resources());
        return SaveRendererPng(sdl_, path, error);
    }

    double RealTime() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void Sleep(double seconds) override {
        if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    int PlayClip(const AudioClip& clip, bool loop, float volume) override {
        return audio_ ? audio_->Play(clip, loop, volume) : -1;
    }
    void StopChannel(int channel) override {
        if (audio_) audio_->Stop(channel);
    }
    void SetChannelVolume(int channel, float volume) override {
        if (audio_) audio_->SetVolume(channel, volume);
    }
    void SetTextInput(bool on) override {
        if (on == static_cast<bool>(SDL_IsTextInputActive())) return;
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    void KeepScreenOn() override { SDL_DisableScreenSaver(); }

  private:
    void UpdateSize() {
        SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
        if (SDL_GetRendererOutputSize(sdl_, &pixelWidth_, &pixelHeight_) != 0) {
            pixelWidth_ = windowWidth_;
            pixelHeight_ = windowHeight_;
        }
        pixelWidth_ = std::max(1, pixelWidth_);
        pixelHeight_ = std::max(1, pixelHeight_);
    }

    SDL_Window* window_;
    SDL_Renderer* sdl_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    SdlEventTranslator translator_;
    bool loopPaces_;  // the frame loop sleeps to a cap or a fixed step; otherwise the present paces it
    std::chrono::steady_clock::time_point start_;
    std::uint64_t presented_ = 0;
    int windowWidth_ = 1, windowHeight_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
};

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    // Accelerated with vsync first; any renderer (the software one under the dummy driver) otherwise.
    const Uint32 choices[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_PRESENTVSYNC,
                              0};
    for (Uint32 flags : choices) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const AppOptions& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        spdlog::error("window: SDL video failed to start: {}", SDL_GetError());
        return nullptr;
    }
    int w = options.width > 0 ? options.width : 1280;
    int h = options.height > 0 ? options.height : 720;
    SDL_Window* window = SDL_CreateWindow("Disc Soccer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        spdlog::error("window: cannot open it: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Renderer* renderer = CreateRenderer(window);
    if (!renderer) {
        spdlog::error("window: no renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    spdlog::info("window: {}x{} with the {} renderer", w, h, info.name ? info.name : "?");
    auto backend =
        std::make_unique<SdlBackend>(window, renderer, options.maxFps > 0 || options.fixedDt > 0.0);
    backend->StartAudio();
    return backend;
}

}  // namespace engine
