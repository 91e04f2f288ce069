/*
 * Gives the backend tests a temporary folder, in-memory pictures, a log recorder and a fixture
 * that runs a headless app. A test builds a canvas with NewCanvas and Place, gives it sprites
 * whose PNG files land in the temporary folder, and calls Shot, which saves a screenshot there and
 * loads it back as a Picture. Pixels are then compared through AtCanvas and Near. Sprites belong
 * to the fixture and stay alive until after the app is gone, because components hold plain
 * pointers to them.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/backend/Backends.h"
#include "engine/ui/Canvas.h"

namespace backend_test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the Xs inside this string, so it has to be a modifiable copy.
        std::string pattern = (std::filesystem::temp_directory_path() / "discsoccer-backend-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct Rgba {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // Exact comparison, alpha included, unlike Near.
    bool operator==(const Rgba&) const = default;
};
// GoogleTest prints colours in failure messages through this. The casts are needed because a Uint8
// would print as a character.
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
// Each channel within `tolerance` of the expected one (alpha ignored: screenshots are opaque).
inline bool Near(Rgba got, Rgba want) {
    // Leaves room for rounding in blends: against a wanted 128, a channel of 120 passes and 119
    // fails.
    constexpr int tolerance = 8;
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

// A picture in memory, RGBA, made by a test or read back from a PNG file.
class Picture {
  public:
    Picture(int w, int h) : s_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
    // A file that cannot be loaded leaves the surface null, so check valid() before reading sizes
    // or pixels. Other pixel formats are converted because At assumes four bytes in R, G, B, A
    // order.
    explicit Picture(const std::filesystem::path& png) {
        if (SDL_Surface* raw = IMG_Load(png.c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    // The source is left null, so the surface is freed once.
    Picture(Picture&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    Rgba At(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than width * 4. The point must lie inside
        // the picture.
        const Uint8* p = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Overwrites the pixels, alpha included, without blending; SDL clips the rectangle to the
    // surface.
    void Fill(int x, int y, int w, int h, Rgba c) {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s_, &r, SDL_MapRGBA(s_->format, c.r, c.g, c.b, c.a));
    }
    void Save(const std::filesystem::path& png) const { IMG_SavePNG(s_, png.c_str()); }

  private:
    SDL_Surface* s_ = nullptr;
};

// Collects every log line written while it lives.
class LogCapture {
  public:
    LogCapture() : previous_(spdlog::default_logger()) {
        // The sink keeps a reference to stream_, so this logger must not stay the default after
        // the capture ends. Nested captures have to end in reverse order.
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(stream_);
        // Level and message only, one line per entry, which lets tests count entries by their line
        // breaks.
        sink->set_pattern("%l %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        // Debug and trace entries are dropped and do not affect those counts.
        logger->set_level(spdlog::level::info);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::string text() const { return stream_.str(); }

  private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

// A headless application whose screenshots are read back as pictures. The output is 640x360, so a
// canvas unit is a third of a pixel and canvas (x, y) is pixel (x / 3, 360 - y / 3).
class CanvasTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640, kHeight = 360;
    static constexpr float kScale = 1.0f / 3.0f;

    void SetUp() override {
        engine::AppOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.assetsDir = dir_.path().string();
        app_ = std::make_unique<engine::App>(options);
    }
    // Members are destroyed in reverse order, which would free the sprites before the app.
    // Resetting here ends the app while they still exist.
    void TearDown() override { app_.reset(); }

    engine::GameObject& NewCanvas(int sortingOrder = 0, bool persistent = false) {
        auto& scene = persistent ? app_->scenes().persistent() : app_->scenes().active();
        auto& root = scene.CreateRoot("Canvas");
        root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
        return root;
    }
    // A child placed by its bottom-left corner in the parent's rect, in canvas units.
    static engine::GameObject& Place(engine::GameObject& parent, const std::string& name, engine::Vec2 min,
                                     engine::Vec2 size) {
        auto& o = parent.CreateChild(name);
        // With anchors and pivot at zero, the position is the bottom-left corner and sizeDelta the
        // full size: {300, 300} with {900, 300} covers canvas x 300..1200 and y 300..600.
        o.rect.anchorMin = o.rect.anchorMax = {0, 0};
        o.rect.pivot = {0, 0};
        o.rect.anchoredPosition = min;
        o.rect.sizeDelta = size;
        return o;
    }
    // A sprite whose file is a PNG made by the test.
    engine::Sprite& MakeSprite(const std::string& name, const Picture& picture,
                               std::array<int, 4> border = {}) {
        // The name becomes the file name, so a second sprite with the same name in one test
        // overwrites the first one's picture.
        auto file = dir_ / (name + ".png");
        picture.Save(file);
        return MakeSpriteFile(name, file, picture.width(), picture.height(), border);
    }
    // The size is taken from the caller and not from the file, so a sprite can point to a broken
    // or missing picture.
    engine::Sprite& MakeSpriteFile(const std::string& name, const std::filesystem::path& file, int w, int h,
                                   std::array<int, 4> border = {}) {
        // Held by pointer so that growing the vector does not move a sprite already handed out by
        // reference.
        sprites_.push_back(std::make_unique<engine::Sprite>());
        auto& s = *sprites_.back();
        s.name = "test/" + name;
        s.file = file.string();
        s.width = w;
        s.height = h;
        s.border = border;
        return s;
    }

    std::unique_ptr<Picture> Shot() {
        std::string error;
        auto file = dir_ / ("shot" + std::to_string(shots_++) + ".png");
        // ASSERT macros need a void function, so a failed screenshot is recorded and the caller
        // receives a Picture that may not be valid.
        EXPECT_TRUE(app_->backend().Screenshot(file.string(), error)) << error;
        // DISCSOCCER_TEST_SHOTS=<folder> keeps every screenshot for a person to look at.
        if (const char* keep = getenv("DISCSOCCER_TEST_SHOTS")) {
            auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::error_code ec;
            // A failed copy does not fail the test.
            std::filesystem::copy_file(file,
                                       std::filesystem::path(keep) / (std::string(info->name()) + "-" +
                                                                      std::to_string(shots_ - 1) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return std::make_unique<Picture>(file);
    }
    // The screenshot pixel under a canvas point.
    static Rgba AtCanvas(const Picture& p, float x, float y) {
        // Canvas y grows upwards and pixel rows downwards: (210, 210) is pixel (70, 290). A y of 0
        // would land on row 360, just below the picture.
        return p.At(static_cast<int>(x * kScale), static_cast<int>(kHeight - y * kScale));
    }

    TempDir dir_;
    std::unique_ptr<engine::App> app_;
    std::vector<std::unique_ptr<engine::Sprite>> sprites_;
    int shots_ = 0;
};

inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kYellow{255, 255, 0, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

}  // namespace backend_test
