// The Disc Soccer client: a window (or headless), the game, and optionally the JSON-lines control
// interface on standard input and output.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "BotPlayer.h"
#include "ControlInterface.h"
#include "GameSetup.h"
#include "SceneSetup.h"
#include "engine/App.h"
#include "engine/storage/ConfigDir.h"
#include "settings/Settings.h"

namespace {

std::filesystem::path FindAssets(const char* argv0) {
    if (const char* env = std::getenv("DISCSOCCER_ASSETS")) return env;
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0);
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::is_directory(dir / "assets" / "scenes")) return dir / "assets";
    return std::filesystem::path(DISCSOCCER_SOURCE_DIR) / "assets";
}

// Lines read from standard input by a reader thread, handed to the main thread each frame. The reader
// stays blocked in a read until the process ends, so what it writes to lives as long as either side.
class StdinLines {
  public:
    StdinLines() {
        std::thread([shared = shared_] {
            std::string line;
            while (std::getline(std::cin, line)) {
                std::lock_guard lock(shared->mutex);
                shared->lines.push_back(std::move(line));
                shared->arrived.notify_one();
            }
            std::lock_guard lock(shared->mutex);
            shared->closed = true;
            shared->arrived.notify_one();
        }).detach();
    }
    // Moves the waiting lines out; `closed` turns true once standard input has ended.
    void Take(std::vector<std::string>& out, bool& closed) {
        std::lock_guard lock(shared_->mutex);
        out.swap(shared_->lines);
        shared_->lines.clear();
        closed = shared_->closed;
    }
    // Like Take, but first waits until a line has come or standard input has ended.
    void WaitAndTake(std::vector<std::string>& out, bool& closed) {
        std::unique_lock lock(shared_->mutex);
        shared_->arrived.wait(lock, [this] { return !shared_->lines.empty() || shared_->closed; });
        out.swap(shared_->lines);
        shared_->lines.clear();
        closed = shared_->closed;
    }

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<std::string> lines;
        bool closed = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto settings = app::ParseSettings(argc, argv, engine::ProcessEnv(), &error);
    if (!settings) {
        std::fprintf(stderr, "discsoccer: %s\nTry --help.\n", error.c_str());
        return 2;
    }
    if (settings->help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }

    // Logs go to standard error: standard output carries the control interface's answers.
    auto logger = spdlog::stderr_color_mt("discsoccer");
    spdlog::set_default_logger(logger);
    spdlog::set_level(spdlog::level::from_str(settings->logLevel));
    for (auto& w : settings->warnings) spdlog::warn("{}", w);

    engine::AppOptions options;
    options.headless = settings->headless || settings->bot;  // the bot plays without a window
    options.width = settings->windowWidth;
    options.height = settings->windowHeight;
    options.fixedDt = settings->fixedDt;
    options.maxFps = settings->fps;
    bool lockstep = settings->lockstep && settings->control;
    if (lockstep && options.fixedDt <= 0.0) options.fixedDt = engine::App::kFixedDeltaTime;
    options.assetsDir = FindAssets(argv[0]).string();
    engine::App game(options);

    if (!game.resources().Load(error)) {
        spdlog::error("cannot start: {}", error);
        return 1;
    }
    app::RegisterGameComponents();
    if (!app::RegisterScenes(game, error)) {
        spdlog::error("cannot start: {}", error);
        return 1;
    }
    app::ConfigureGame(*settings);

    std::unique_ptr<app::ControlInterface> control;
    std::unique_ptr<StdinLines> input;
    if (settings->control) {
        control = std::make_unique<app::ControlInterface>(game, [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        });
        app::AddGameCommands(*control);
        input = std::make_unique<StdinLines>();
        game.AddFrameHook([&] {
            std::vector<std::string> lines;
            bool closed = false;
            input->Take(lines, closed);
            for (auto& l : lines)
                if (!l.empty()) control->Submit(l);
            if (closed && control->idle() && lines.empty()) game.Quit();
        });
    }

    if (settings->bot)
        app::BotPlayer::Start(game, settings->botName,
                              app::BotLevelNamed(settings->botLevel).value_or(app::BotLevel::Normal));

    game.scenes().LoadScene("Brenvo");
    if (!lockstep) {
        game.Run();
        return 0;
    }
    // Lock-step: commands run between frames, and frames run only while a "wait" is pending.
    while (!game.quitRequested()) {
        if (control->waiting()) {
            game.Frame();
            continue;
        }
        if (!control->idle()) {  // lines the last frame took in after its commands had run
            control->RunQueued();
            continue;
        }
        std::vector<std::string> lines;
        bool closed = false;
        input->WaitAndTake(lines, closed);
        for (auto& l : lines)
            if (!l.empty()) control->Submit(l);
        control->RunQueued();
        if (closed && control->idle()) game.Quit();
    }
    return 0;
}
