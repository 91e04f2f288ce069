#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/ConfigDir.h"

namespace app {

// How the client runs. Each value comes from the command line, else the environment, else the config
// file, else the default written here (which points at the local reference server).
struct Settings {
    std::string serverUrl = "ws://127.0.0.1:3000";  // game server, ws:// or wss://
    std::string adsGameId = "0000000";              // advertising service game identifier
    std::string adsUrl;                             // advertising service, http(s); "" = the game server's
    // Base address of the league reward pictures; when not given, ParseSettings makes it the game server's
    // own address over HTTP (ws://host:port gives http://host:port, wss:// gives https://).
    std::string rewardsUrl;
    int windowWidth = 1280;             // pixels
    int windowHeight = 720;             // pixels
    std::filesystem::path dataDir;      // absolute; prefs and credential; default the config folder
    bool headless = false;              // no window, no audio device
    bool control = false;               // JSON-lines control interface on stdin/stdout
    double fixedDt = 0.0;               // seconds per frame; 0 = the real clock
    int fps = 60;                       // frame cap with the real clock; 0 = none
    bool lockstep = false;              // with control: frames run only while a "wait" is pending
    bool bot = false;                   // the built-in bot plays
    bool remotePrediction = false;      // other discs follow where their reports say they are now
    std::string botName = "bot";        // account name the bot signs up or in with
    std::string botLevel = "normal";    // how well the bot plays: easy, normal or hard
    std::string logLevel = "info";      // trace, debug, info, warn, error, critical or off
    std::filesystem::path configFile;   // the config file read (or looked for and absent)
    bool help = false;                  // --help was given: print HelpText() and exit
    std::vector<std::string> warnings;  // problems that did not stop start-up, one line each, to log
};

// Reads the settings from `argv` (argv[0] is the program), `env` and the config file. On a bad value
// returns none with `error` (if given) set to one line that names the flag, variable or file line.
std::optional<Settings> ParseSettings(int argc, const char* const* argv, const engine::EnvLookup& env,
                                      std::string* error = nullptr);

// Every flag with its environment variable, config key and default, for --help.
std::string HelpText();

// The advertising service's address: `adsUrl`, or else the game server's host over http:// (wss:// gives
// https://), without a path.
std::string AdsServiceUrl(const Settings& settings);

}  // namespace app
