/*
 * Downloads a list of adverts and their pictures, and shows them one at a time over the active
 * scene. Initialize starts the list download; Poll, called each frame, passes a finished list to
 * OnPlacements, which starts the picture downloads, and passes their results to OnCreative, which
 * makes a placement ready. Show then builds the overlay, reports the start and hands the overlay's
 * result to the listener. Failed list and picture downloads share one retry timer, which fetches
 * the list again. Initialize must come first, because its game id goes into the requests.
 */
#include "HouseAds.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "AdOverlay.h"
#include "connection/SocketManager.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/RuntimeSprite.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "net/JsonInput.h"
#include "net/LogLimiter.h"
#include "net/Socket.h"

using engine::GameObject;

namespace {
constexpr const char* kOverlayTemplate = "AdOverlay";
constexpr std::chrono::seconds kMaxRetryDelay{300};
constexpr double kMaxSeconds = 120.0;
constexpr net::HttpLimits kListLimits{HouseAdsService::kMaxListBytes, std::chrono::seconds(10),
                                      std::chrono::seconds(5)};
constexpr net::HttpLimits kCreativeLimits{HouseAdsService::kMaxCreativeBytes, std::chrono::seconds(20),
                                          std::chrono::seconds(5)};
constexpr net::HttpLimits kViewLimits{1024, std::chrono::seconds(10), std::chrono::seconds(5)};

bool KnownPlacement(std::string_view name) {
    return name == AdsManager::kInterstitial || name == AdsManager::kRewarded;
}

// A creative's path as the service may give it: below its own root, plain characters only, so a list
// cannot send the client to another host or out of the service's folders.
bool SafePath(std::string_view path) {
    // A leading "//" and any ".." need tests of their own, as '/' and '.' pass the character test
    // below. "/ads/a.png" is accepted; "/a?b" fails on the '?'.
    if (path.size() < 2 || path.size() > 200 || path[0] != '/' || path[1] == '/') return false;
    if (path.find("..") != std::string_view::npos) return false;
    for (char c : path)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
              c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

// A missing key and a value that is not a string both give "", which KnownPlacement and SafePath
// refuse, so OnPlacements leaves such an entry out.
std::string TextOf(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Out-of-range values are refused, not clamped: 121 gives none. 0 passes, which suits "skipAfter";
// OnPlacements asks for at least 1 as the duration.
std::optional<double> Seconds(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    double s = v.get<double>();
    if (!std::isfinite(s) || s < 0.0 || s > kMaxSeconds) return std::nullopt;
    return s;
}
}  // namespace

// The paths appended later begin with '/', so trailing slashes are cut here to avoid doubling
// them.
HouseAdsService::HouseAdsService(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

// The overlay's end callback captures `this`, so it is dropped before the overlay is destroyed;
// otherwise a late end would call into a service that is gone.
HouseAdsService::~HouseAdsService() {
    if (GameObject* o = overlay_.get()) {
        if (auto* ad = o->GetComponent<AdOverlay>()) ad->Detach();
        GameObject::Destroy(o);
    }
}

void HouseAdsService::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    if (testMode) spdlog::info("ads: test mode asked; the house adverts have none");
    FetchPlacements();
}

void HouseAdsService::FetchPlacements() {
    // A call during a running download is dropped, as that download's result still reaches
    // OnPlacements.
    if (placementsDownload_.running()) return;
    placementsDownload_ =
        net::HttpTransfer(baseUrl_ + "/ads/placements?game=" + net::EscapeQuery(gameId_), kListLimits);
}

// Merges the list into `placements_` by name. An entry that fails a check is skipped without
// spoiling the others, and a placement the new list does not mention keeps what it had.
void HouseAdsService::OnPlacements(const net::HttpResult& r) {
    if (!r.ok) return RetryLater("the placements could not be fetched: " + r.error);
    // Nested deeper than any answer of the service, the text is not parsed at all (see JsonInput.h).
    if (!net::NestingWithin(r.body)) return RetryLater("the placements answer is nested too deeply");
    // With `false` the parser does not throw; broken text gives a discarded value, which fails the
    // is_object test that follows.
    nlohmann::json list = nlohmann::json::parse(r.body, nullptr, false);
    if (!list.is_object() || !list.contains("placements") || !list["placements"].is_array())
        return RetryLater("the placements answer is not {\"placements\": [...]}");
    for (const auto& entry : list["placements"]) {
        if (!entry.is_object()) continue;
        std::string name = TextOf(entry, "placement");
        std::string creative = TextOf(entry, "creative");
        auto seconds = entry.contains("seconds") ? Seconds(entry["seconds"]) : std::nullopt;
        bool rewarded = name == AdsManager::kRewarded;
        // A rewarded advert cannot be skipped, whatever the list says.
        double skipAfter = -1.0;
        // An interstitial needs a valid "skipAfter" to be taken; a rewarded advert passes without
        // one.
        bool skipOk = rewarded;
        if (auto s = !rewarded && entry.contains("skipAfter") ? Seconds(entry["skipAfter"]) : std::nullopt) {
            skipAfter = *s;
            skipOk = true;
        }
        if (!KnownPlacement(name) || !SafePath(creative) || !seconds || *seconds < 1.0 || !skipOk) {
            static net::LogLimiter leftOut;
            leftOut.Warn("ads: a placement entry is left out: {}", net::ForLog(entry.dump(), 200));
            continue;
        }
        Placement* p = Find(name);
        if (!p) p = &placements_.emplace_back(Placement{name});
        if (p->creative != creative) p->sprite.reset();  // a new picture: load it again
        p->creative = creative;
        p->seconds = *seconds;
        // A skip time beyond the end is pulled back to it: 30 with a duration of 10 becomes 10.
        // For AdOverlay::Begin, -1 means no skip button.
        p->skipAfter = rewarded ? -1.0 : std::min(skipAfter, *seconds);
        // A picture already loaded is not fetched again. One whose download failed has no sprite,
        // so a later list starts it anew.
        if (!p->sprite && !p->download.running()) FetchCreative(*p);
    }
    if (placements_.empty()) spdlog::info("ads: the service offers no placement to game \"{}\"", gameId_);
}

// The worker and the placement share `pixels`: the worker fills the buffer, and the main thread
// reads it in OnCreative, after the transfer has given its result.
void HouseAdsService::FetchCreative(Placement& p) {
    auto pixels = std::make_shared<engine::SpritePixels>();
    net::HttpRequest request;
    request.url = baseUrl_ + p.creative;
    request.limits = kCreativeLimits;
    // Decoding a creative takes about 10 ms, most of a frame: it is done on the transfer's thread.
    request.onWorker = [pixels](net::HttpResult& r) {
        // A picture that does not decode turns the transfer into a failed one, so OnCreative
        // handles network and decoding errors on the same path. The compressed bytes are of no use
        // afterwards and their memory is released here.
        if (!engine::DecodePng(r.body, kMaxCreativeSide, *pixels, r.error)) r.ok = false;
        r.body.clear();
        r.body.shrink_to_fit();
    };
    p.pixels = std::move(pixels);
    p.download = net::HttpTransfer(std::move(request));
}

void HouseAdsService::OnCreative(Placement& p, const net::HttpResult& r) {
    const std::string url = baseUrl_ + p.creative;
    // Moved out before the result is looked at, so the placement does not hold on to the buffer of
    // a failed picture.
    std::shared_ptr<engine::SpritePixels> pixels = std::move(p.pixels);
    if (!r.ok) {
        RetryLater("the creative " + url + " is not usable: " + r.error);
        if (listener_) listener_->OnAdsDidError(r.error);
        return;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "ads/" + p.name;
    // The counter makes this text differ for every download, even when the same path is loaded
    // twice.
    sprite->file = "download:" + std::to_string(++downloads_) + ":" + url;
    sprite->width = pixels->width;
    sprite->height = pixels->height;
    sprite->pixels = pixels;
    p.sprite = std::move(sprite);
    spdlog::info("ads: \"{}\" is ready ({} x {})", p.name, pixels->width, pixels->height);
    if (listener_) listener_->OnAdsReady(p.name);
}

// Until the retry starts, only the first failure is logged, yet each one moves the time and
// doubles the next delay up to the cap: after 100 s come 200 s, then 300 s from there on.
void HouseAdsService::RetryLater(std::string_view why) {
    if (!retryPending_)
        spdlog::warn("ads: {}; nothing is shown from it, asking again in {} s", why, retryDelay_.count());
    retryPending_ = true;
    retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kMaxRetryDelay);
}

void HouseAdsService::Poll() {
    if (auto r = placementsDownload_.TakeResult()) OnPlacements(*r);
    for (std::size_t i = 0; i < placements_.size(); ++i)
        if (auto r = placements_[i].download.TakeResult()) OnCreative(placements_[i], *r);
    PollViewReports();
    if (retryPending_ && std::chrono::steady_clock::now() >= retryAt_) {
        // Cleared before the fetch, so that a new failure is logged and sets the timer again.
        retryPending_ = false;
        FetchPlacements();
    }
}

HouseAdsService::Placement* HouseAdsService::Find(std::string_view name) {
    for (auto& p : placements_)
        if (p.name == name) return &p;
    return nullptr;
}

// Ready means the picture is decoded, not just listed. Showing does not use it up, so the
// placement stays ready afterwards.
bool HouseAdsService::IsReady(std::string_view placement) {
    Placement* p = Find(placement);
    return p && p->sprite;
}

GameObject* HouseAdsService::overlay() const {
    return overlay_.get();
}

// A failure reaches the listener as OnAdsDidFinish with Failed, without an OnAdsDidStart before
// it. A call while another advert is showing tells the listener nothing.
void HouseAdsService::Show(std::string_view placement) {
    Placement* p = Find(placement);
    // A copy, because the end callback needs the name after this call has returned, when the
    // viewed text may be gone.
    std::string name(placement);
    auto fail = [&](std::string_view why) {
        spdlog::warn("ads: \"{}\" not shown: {}", name, why);
        if (listener_) listener_->OnAdsDidFinish(name, ShowResult::Failed);
    };
    if (!p || !p->sprite) return fail("it is not ready");
    if (overlay_) {
        spdlog::info("ads: \"{}\" not shown: an advert is showing", name);  // one at a time, never stacked
        return;
    }
    std::string error;
    auto built = engine::templates::BuildTemplate(kOverlayTemplate, error);
    if (!built) return fail(error);
    GameObject& root = engine::App::Get().scenes().active().AdoptRoot(std::move(built));
    auto* ad = root.GetComponent<AdOverlay>();
    if (!ad) {
        // The scene has already adopted the overlay, so it must be destroyed explicitly; returning
        // alone would leave it on screen.
        GameObject::Destroy(root);
        return fail("the overlay template has no AdOverlay");
    }
    // The scene owns the overlay; this handle refers to it, and blocks another Show for as long as
    // it resolves.
    overlay_ = root.handle();
    ad->Begin(p->sprite, p->seconds, p->skipAfter, [this, name](ShowResult result) {
        if (listener_) listener_->OnAdsDidFinish(name, result);
    });
    ReportViewStart(*p);
    if (listener_) listener_->OnAdsDidStart(name);
}

void HouseAdsService::ReportViewStart(const Placement& p) {
    // Over the game connection first: a rewarded view is bound to it. The HTTP report stays for a
    // server that only knows that one.
    if (SocketManager::Instance) SocketManager::Instance->AdViewStart(p.name);
    std::string session = SocketManager::Instance ? SocketManager::Instance->SocketId() : std::string();
    // New reports go in at the back, so the front one is the oldest. Dropping it keeps the list
    // within kMaxViewReports when the service does not answer.
    if (viewReports_.size() >= kMaxViewReports) {
        spdlog::warn("ads: the service has not answered the start of \"{}\"; no longer waiting for it",
                     viewReports_.front().first);
        viewReports_.erase(viewReports_.begin());
    }
    net::HttpRequest request;
    request.method = net::HttpRequest::Method::Post;
    request.url = baseUrl_ + "/ads/views?game=" + net::EscapeQuery(gameId_) +
                  "&placement=" + net::EscapeQuery(p.name) + "&session=" + net::EscapeQuery(session);
    request.limits = kViewLimits;
    viewReports_.emplace_back(p.name, net::HttpTransfer(std::move(request)));
}

void HouseAdsService::PollViewReports() {
    // Runs from the back, so erasing an entry does not shift those still to be visited. The test
    // comes before the decrement, so three reports are visited as 2, 1, 0 and the unsigned index
    // ends the loop correctly.
    for (std::size_t i = viewReports_.size(); i-- > 0;) {
        auto& [name, report] = viewReports_[i];
        auto r = report.TakeResult();
        if (!r) continue;
        // A failed report is logged and dropped, not sent again. `name` refers into the entry, so
        // the log line must come before the erase.
        if (!r->ok) spdlog::warn("ads: the service did not take the start of \"{}\": {}", name, r->error);
        viewReports_.erase(viewReports_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
