// One frame of a busy menu: a canvas of 500 elements (250 images, 250 labels) in 10 panels, with 50
// endless tweens running. Measured as App::Frame on the headless backend (the logic), and as App::Frame
// followed by a draw into a 1280x720 software renderer (logic and drawing).
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/backend/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;

class BusyCanvas {
  public:
    // The order matters: the picture is written into the new directory before App is given that
    // directory as its assets, and Build needs the running App. mkdtemp replaces the X's in the
    // buffer itself, so the pattern has to be a writable string.
    BusyCanvas() {
        std::string pattern = (std::filesystem::temp_directory_path() / "discsoccer-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        WriteSprite();
        AppOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.assetsDir = dir_.string();
        app_ = std::make_unique<App>(options);
        Build();
    }
    ~BusyCanvas() {
        // The images in the scene point at sprite_, and the App was given dir_ as its assets
        // directory, so the App goes first. The error_code overload keeps a failed removal from
        // throwing out of the destructor.
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    App& app() { return *app_; }
    int tweens() const { return Tween::RunningCount(); }

  private:
    void WriteSprite() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 200, 60, 255));
        // The inner square covers pixels 12 to 51 of 64, which leaves a 12-pixel rim on every
        // side, the same as the border set below.
        SDL_Rect inner{12, 12, 40, 40};
        SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 30, 90, 170, 255));
        IMG_SavePNG(s, (dir_ / "panel.png").c_str());
        SDL_FreeSurface(s);
        sprite_.name = "bench/panel";
        sprite_.file = (dir_ / "panel.png").string();
        sprite_.width = sprite_.height = 64;
        sprite_.border = {12, 12, 12, 12};
    }

    void Build() {
        auto& canvas = app_->scenes().active().CreateRoot("Canvas");
        canvas.AddComponent<Canvas>();
        int images = 0;
        for (int p = 0; p < 10; ++p) {
            auto& panel = canvas.CreateChild("Panel" + std::to_string(p));
            // Each panel takes a tenth of the width at full height: panel 3 spans 0.3 to 0.4.
            panel.rect.anchorMin = {0.1f * static_cast<float>(p), 0};
            panel.rect.anchorMax = {0.1f * static_cast<float>(p + 1), 1};
            panel.rect.sizeDelta = {-8, -8};
            for (int i = 0; i < 50; ++i) {
                auto& o = panel.CreateChild("Item" + std::to_string(i));
                // Equal anchors pin the item to a point, one of 50 even rows from the top: item 0
                // sits at 0.99, item 49 at 0.01.
                o.rect.anchorMin = o.rect.anchorMax = {0.5f, 1.0f - (static_cast<float>(i) + 0.5f) / 50.0f};
                o.rect.sizeDelta = {170, 19};
                if (i % 2 == 0) {
                    auto& image = o.AddComponent<Image>();
                    image.sprite = &sprite_;
                    // Among the even items, 0, 4, up to 48 are sliced and the rest simple: 13 and
                    // 12 in each panel.
                    image.type = i % 4 == 0 ? Image::Type::Sliced : Image::Type::Simple;
                    // The counter runs across panels, so the 50 tweens land on the 25 images of
                    // panel 0 and the 25 of panel 1.
                    if (images++ < 50)
                        Tween::Scale(o, {1.2f, 1.2f}, 0.5f)
                            .SetLoops(-1, LoopType::Yoyo)
                            .SetEase(Ease::OutQuad);
                } else {
                    auto& text = o.AddComponent<Text>();
                    // The number is unique over the canvas (panel 3, item 7 gives 157), so no two
                    // labels share a text.
                    text.text = "Oyuncu " + std::to_string(p * 50 + i) + " · Şampiyon";
                    text.fontSize = 16;
                    text.wrap = false;
                }
            }
        }
    }

    std::filesystem::path dir_;
    Sprite sprite_;
    std::unique_ptr<App> app_;
};

void HeadlessFrame(benchmark::State& state) {
    BusyCanvas scene;
    // A wrong tween count would measure a different load; after SkipWithError the loop below runs
    // no iterations.
    if (scene.tweens() != 50) state.SkipWithError("expected 50 running tweens");
    for (auto _ : state) scene.app().Frame(1.0f / 60.0f);
    state.counters["tweens"] = scene.tweens();
}

void HeadlessFrameWithSoftwareDraw(benchmark::State& state) {
    BusyCanvas scene;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner scope ends this Renderer before the SDL renderer it draws with is destroyed,
        // and the surface, as the drawing target, is freed last.
        Renderer renderer(sdl);
        for (auto _ : state) {
            scene.app().Frame(1.0f / 60.0f);
            renderer.Draw(scene.app().scenes(), scene.app().resources());
            // SDL may queue draw commands; flushing makes their rasterizing part of the timed
            // iteration.
            SDL_RenderFlush(sdl);
        }
        state.counters["cachedTexts"] = static_cast<double>(renderer.cachedTextCount());
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

BENCHMARK(HeadlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(HeadlessFrameWithSoftwareDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
