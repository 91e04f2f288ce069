#include "Template.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <map>
#include <set>

#include "App.h"
#include "Audio.h"
#include "Camera.h"
#include "GameObject.h"
#include "Joystick.h"
#include "PropertyReader.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/LayoutGroup.h"
#include "ui/ScrollRect.h"
#include "ui/Text.h"

namespace engine::templates {

using nlohmann::json;

namespace {
std::map<std::string, ComponentFactory, std::less<>>& Registry() {
    static std::map<std::string, ComponentFactory, std::less<>> registry;
    return registry;
}

std::map<std::string, std::set<std::string, std::less<>>, std::less<>>& HandReadProperties() {
    static std::map<std::string, std::set<std::string, std::less<>>, std::less<>> keys;
    return keys;
}

// The closest of `known` to a misspelt key, when it is a slip of one or two letters.
std::string Suggestion(const std::string& key, const std::set<std::string, std::less<>>& known) {
    auto distance = [](const std::string& a, const std::string& b) {
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    std::string best;
    size_t bestDistance = 3;
    for (const std::string& k : known)
        if (size_t d = distance(key, k); d < bestDistance && d < k.size()) best = k, bestDistance = d;
    return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

bool UnknownKey(const std::string& where, const std::string& key,
                const std::set<std::string, std::less<>>& known, std::string& error) {
    error = where + ": unknown key \"" + key + "\"" + Suggestion(key, known);
    return false;
}

// Reads one block of keys (an engine part, a rect) with `read`, then refuses keys it did not look up.
template <class Read>
bool ReadBlock(const json& block, const std::string& where, std::string& error, Read read) {
    if (!block.is_object()) {
        error = where + ": must be an object";
        return false;
    }
    KeyUse use(block);
    if (!read(block)) return false;
    std::vector<std::string> unread = use.Unread();
    return unread.empty() || UnknownKey(where, unread.front(), use.read(), error);
}

bool ApplyAnchorPreset(const std::string& preset, RectTransform& r) {
    struct P {
        const char* name;
        Vec2 min, max, pivot;
    };
    static const P kPresets[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
        {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
        {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
        {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
        {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
        {"topLeft", {0, 1}, {0, 1}, {0, 1}},
        {"topRight", {1, 1}, {1, 1}, {1, 1}},
        {"bottomLeft", {0, 0}, {0, 0}, {0, 0}},
        {"bottomRight", {1, 0}, {1, 0}, {1, 0}},
        {"stretchTop", {0, 1}, {1, 1}, {0.5f, 1}},
        {"stretchBottom", {0, 0}, {1, 0}, {0.5f, 0}},
        {"stretchLeft", {0, 0}, {0, 1}, {0, 0.5f}},
        {"stretchRight", {1, 0}, {1, 1}, {1, 0.5f}},
        {"stretchMiddle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
        {"stretchCenter", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
    };
    for (auto& p : kPresets)
        if (preset == p.name) {
            r.anchorMin = p.min;
            r.anchorMax = p.max;
            r.pivot = p.pivot;
            if (preset == "stretch") r.sizeDelta = {0, 0};
            return true;
        }
    return false;
}

bool ReadRect(const json& j, RectTransform& r, const std::string& where, std::string& error) {
    if (j.is_string()) {
        if (ApplyAnchorPreset(j.get<std::string>(), r)) return true;
        error = where + ": unknown rect preset \"" + j.get<std::string>() + "\"";
        return false;
    }
    if (!j.is_object()) {
        error = where + ": must be an object or a preset name";
        return false;
    }
    return ReadBlock(j, where, error, [&](const json& b) {
        PropertyReader rd{b, where, error};
        std::string preset;
        if (!rd.String("anchor", preset)) return false;
        if (!preset.empty() && !ApplyAnchorPreset(preset, r)) {
            error = where + ": unknown anchor preset \"" + preset + "\"";
            return false;
        }
        return rd.Vec("anchorMin", r.anchorMin) && rd.Vec("anchorMax", r.anchorMax) &&
               rd.Vec("pivot", r.pivot) && rd.Vec("pos", r.anchoredPosition) && rd.Vec("size", r.sizeDelta);
    });
}

template <class T>
T& Ensure(GameObject& o) {
    if (T* t = o.GetComponent<T>()) return *t;
    return o.AddComponent<T>();
}

bool ReadImage(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& img = Ensure<Image>(o);
    PropertyReader rd{j, where, error};
    std::string type = "simple";
    float alpha = -1.0f;
    if (!rd.SpriteRef("sprite", img.sprite) || !rd.Colour("color", img.color) || !rd.String("type", type) ||
        !rd.Float("fill", img.fillAmount) || !rd.Bool("raycast", img.raycastTarget) ||
        !rd.Bool("preserveAspect", img.preserveAspect) || !rd.Float("alpha", alpha))
        return false;
    if (alpha >= 0.0f) img.color.a = alpha;
    if (type == "simple")
        img.type = Image::Type::Simple;
    else if (type == "sliced")
        img.type = Image::Type::Sliced;
    else if (type == "filled")
        img.type = Image::Type::Filled;
    else
        return rd.Fail("type", "must be \"simple\", \"sliced\" or \"filled\"");
    if (!j.contains("type") && img.sprite && img.sprite->sliced()) img.type = Image::Type::Sliced;
    return true;
}

bool ReadText(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& t = Ensure<Text>(o);
    PropertyReader rd{j, where, error};
    std::string align = "center", valign = "middle";
    float alpha = -1.0f;
    if (!rd.String("text", t.text) || !rd.Int("size", t.fontSize) || !rd.Colour("color", t.color) ||
        !rd.Bool("bold", t.bold) || !rd.String("align", align) || !rd.String("valign", valign) ||
        !rd.Bool("wrap", t.wrap) || !rd.Bool("shadow", t.shadow) || !rd.Bool("raycast", t.raycastTarget) ||
        !rd.Float("alpha", alpha))
        return false;
    if (alpha >= 0.0f) t.color.a = alpha;
    if (align == "left")
        t.align = Text::Align::Left;
    else if (align == "center")
        t.align = Text::Align::Center;
    else if (align == "right")
        t.align = Text::Align::Right;
    else
        return rd.Fail("align", "must be \"left\", \"center\" or \"right\"");
    if (valign == "top")
        t.valign = Text::VAlign::Top;
    else if (valign == "middle")
        t.valign = Text::VAlign::Middle;
    else if (valign == "bottom")
        t.valign = Text::VAlign::Bottom;
    else
        return rd.Fail("valign", "must be \"top\", \"middle\" or \"bottom\"");
    return true;
}

bool ReadInput(GameObject& o, const json& j, const std::string& where, std::string& error) {
    PropertyReader rd{j, where, error};
    std::string type = "standard", placeholder, text;
    int size = 40;
    Color color{0.13f, 0.15f, 0.2f, 1.0f};
    if (!rd.String("contentType", type) || !rd.String("placeholder", placeholder) ||
        !rd.String("text", text) || !rd.Int("size", size) || !rd.Colour("color", color))
        return false;
    // The shown text and the hint are children; made here when the template leaves them out.
    auto makeLabel = [&](const char* name, const std::string& s, Color c) {
        GameObject& l = o.CreateChild(name);
        ApplyAnchorPreset("stretch", l.rect);
        l.rect.sizeDelta = {-40, 0};
        auto& t = l.AddComponent<Text>();
        t.text = s;
        t.fontSize = size;
        t.color = c;
        t.align = Text::Align::Left;
        t.wrap = false;
    };
    if (!o.Find("Placeholder")) makeLabel("Placeholder", placeholder, {color.r, color.g, color.b, 0.45f});
    if (!o.Find("Text")) makeLabel("Text", "", color);
    auto& f = Ensure<InputField>(o);
    if (!rd.Int("limit", f.characterLimit)) return false;
    if (type == "standard")
        f.contentType = InputField::ContentType::Standard;
    else if (type == "email")
        f.contentType = InputField::ContentType::Email;
    else if (type == "password")
        f.contentType = InputField::ContentType::Password;
    else
        return rd.Fail("contentType", "must be \"standard\", \"email\" or \"password\"");
    if (!o.GetComponent<Graphic>()) o.AddComponent<Image>().color = {1, 1, 1, 0};
    if (!text.empty()) f.SetText(text);
    return true;
}

bool ReadLayout(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& l = Ensure<LayoutGroup>(o);
    PropertyReader rd{j, where, error};
    std::string kind = "vertical";
    Vec2 pad{l.padLeft, l.padTop};
    if (!rd.String("kind", kind) || !rd.Float("spacing", l.spacing) || !rd.Vec("padding", pad) ||
        !rd.Vec("cell", l.cellSize) || !rd.Int("columns", l.columns) ||
        !rd.Bool("centerCross", l.centerCross))
        return false;
    l.padLeft = pad.x;
    l.padTop = pad.y;
    if (kind == "vertical")
        l.kind = LayoutGroup::Kind::Vertical;
    else if (kind == "horizontal")
        l.kind = LayoutGroup::Kind::Horizontal;
    else if (kind == "grid")
        l.kind = LayoutGroup::Kind::Grid;
    else
        return rd.Fail("kind", "must be \"vertical\", \"horizontal\" or \"grid\"");
    return true;
}

bool ReadButton(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& b = Ensure<Button>(o);
    PropertyReader rd{j, where, error};
    if (!rd.Bool("interactable", b.interactable)) return false;
    if (!o.GetComponent<Graphic>()) o.AddComponent<Image>().color = {1, 1, 1, 0};
    return true;
}

bool ReadScroll(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& s = Ensure<ScrollRect>(o);
    PropertyReader rd{j, where, error};
    if (!rd.Bool("horizontal", s.horizontal) || !rd.Bool("vertical", s.vertical)) return false;
    if (!o.GetComponent<Graphic>()) o.AddComponent<Image>().color = {1, 1, 1, 0};
    return true;
}

bool ReadScrollbar(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& s = Ensure<Scrollbar>(o);
    PropertyReader rd{j, where, error};
    return rd.Float("value", s.value) && rd.Float("size", s.size);
}

bool ReadCanvas(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& c = Ensure<Canvas>(o);
    PropertyReader rd{j, where, error};
    return rd.Int("sortingOrder", c.sortingOrder);
}

bool ReadCamera(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& c = Ensure<Camera>(o);
    PropertyReader rd{j, where, error};
    return rd.Float("size", c.orthographicSize) && rd.Colour("background", c.background);
}

bool ReadSprite(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& s = Ensure<SpriteRenderer>(o);
    PropertyReader rd{j, where, error};
    return rd.SpriteRef("sprite", s.sprite) && rd.Vec("size", s.size) && rd.Colour("color", s.color) &&
           rd.Int("order", s.sortingOrder);
}

bool ReadAudio(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& a = o.AddComponent<AudioSource>();
    PropertyReader rd{j, where, error};
    return rd.ClipRef("clip", a.clip) && rd.Bool("loop", a.loop) && rd.Bool("playOnAwake", a.playOnAwake) &&
           rd.Float("volume", a.volume);
}

bool ReadJoystick(GameObject& o, const json& j, const std::string& where, std::string& error) {
    auto& js = Ensure<Joystick>(o);
    PropertyReader rd{j, where, error};
    return rd.Float("radius", js.radius);
}

// The engine's own component types, addressed by key in an object description, in the order they are
// added to the object.
struct EnginePart {
    const char* key;
    bool (*read)(GameObject& o, const json& block, const std::string& where, std::string& error);
};
const EnginePart kEngineParts[] = {
    {"image", ReadImage},   {"text", ReadText},           {"button", ReadButton}, {"input", ReadInput},
    {"scroll", ReadScroll}, {"scrollbar", ReadScrollbar}, {"layout", ReadLayout}, {"canvas", ReadCanvas},
    {"camera", ReadCamera}, {"sprite", ReadSprite},       {"audio", ReadAudio},   {"joystick", ReadJoystick},
};

bool ReadPart(const EnginePart& part, GameObject& o, const json& block, const std::string& where,
              std::string& error) {
    return ReadBlock(block, where, error, [&](const json& b) { return part.read(o, b, where, error); });
}

// The keys of an element besides its engine parts.
const std::set<std::string, std::less<>>& ElementKeys() {
    static const std::set<std::string, std::less<>> keys = [] {
        std::set<std::string, std::less<>> k = {"name",  "active",     "rect",     "position", "rotation",
                                                "scale", "components", "children", "include"};
        for (const EnginePart& p : kEngineParts) k.insert(p.key);
        return k;
    }();
    return keys;
}

bool CheckElementKeys(const json& d, const std::string& where, std::string& error) {
    for (auto it = d.begin(); it != d.end(); ++it)
        if (!ElementKeys().count(it.key())) return UnknownKey(where, it.key(), ElementKeys(), error);
    return true;
}

std::unique_ptr<GameObject> BuildAt(const json& d, const std::string& parentPath, int depth,
                                    std::string& error);

bool BuildInto(GameObject& o, const json& d, const std::string& where, int depth, std::string& error) {
    if (!CheckElementKeys(d, where, error)) return false;
    PropertyReader rd{d, where, error};
    bool active = true;
    float rotation = o.localRotation;
    Vec2 position = o.localPosition, scale = o.localScale;
    if (!rd.Bool("active", active) || !rd.Float("rotation", rotation) || !rd.Vec("position", position) ||
        !rd.Vec("scale", scale))
        return false;
    o.SetActive(active);
    o.localRotation = rotation;
    o.localPosition = position;
    o.localScale = scale;
    if (d.contains("rect") && !ReadRect(d["rect"], o.rect, where + "/rect", error)) return false;
    for (const EnginePart& part : kEngineParts)
        if (d.contains(part.key) && !ReadPart(part, o, d[part.key], where + "/" + part.key, error))
            return false;
    if (d.contains("children")) {
        if (!d["children"].is_array()) return rd.Fail("children", "must be an array");
        for (const json& c : d["children"]) {
            auto child = BuildAt(c, where, depth + 1, error);
            if (!child) return false;
            o.AddChild(std::move(child));
        }
    }
    if (d.contains("components")) {
        if (!d["components"].is_array()) return rd.Fail("components", "must be an array");
        for (const json& c : d["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return rd.Fail("components", "entries must be objects with a \"type\" text");
            std::string type = c["type"].get<std::string>();
            auto it = Registry().find(type);
            if (it == Registry().end()) {
                error = where + ": unknown component type \"" + type + "\"";
                return false;
            }
            KeyUse use(c);
            KeyUse::Note(c, "type");
            auto declared = HandReadProperties().find(type);
            if (declared != HandReadProperties().end())
                for (const std::string& k : declared->second) KeyUse::Note(c, k);
            Component* made = it->second(o, c, error);
            if (!made) {
                if (error.empty())
                    error = where + ": component \"" + type + "\" has bad properties";
                else
                    error = where + ": " + error;
                return false;
            }
            std::vector<std::string> unread = use.Unread();
            if (!unread.empty())
                return UnknownKey(where + ": component \"" + type + "\"", unread.front(), use.read(), error);
        }
    }
    return true;
}

std::unique_ptr<GameObject> BuildAt(const json& d, const std::string& parentPath, int depth,
                                    std::string& error) {
    if (depth > 64) {
        error = parentPath + ": templates nest too deep (an include loop?)";
        return nullptr;
    }
    if (!d.is_object()) {
        error = parentPath + ": an element must be an object";
        return nullptr;
    }
    std::string name = "GameObject";
    const json* base = nullptr;
    if (d.contains("include")) {
        if (!d["include"].is_string()) {
            error = parentPath + ": \"include\" must be a template name";
            return nullptr;
        }
        std::string inc = d["include"].get<std::string>();
        base = App::Exists() ? App::Get().resources().GetTemplate(inc) : nullptr;
        if (!base) {
            error = parentPath + ": includes an unknown template \"" + inc + "\"";
            return nullptr;
        }
        name = inc;
    }
    if (d.contains("name")) {
        if (!d["name"].is_string()) {
            error = parentPath + ": \"name\" must be a text";
            return nullptr;
        }
        name = d["name"].get<std::string>();
    }
    std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    auto o = std::make_unique<GameObject>(name);
    if (base && !BuildInto(*o, *base, where, depth + 1, error)) return nullptr;
    if (!BuildInto(*o, d, where, depth, error)) return nullptr;
    return o;
}
}  // namespace

void RegisterComponent(const std::string& type, ComponentFactory factory) {
    Registry()[type] = std::move(factory);
}

bool IsRegistered(std::string_view type) {
    return Registry().count(type) > 0;
}

void DeclareProperties(const std::string& type, std::vector<std::string> keys) {
    auto& known = HandReadProperties()[type];
    for (std::string& k : keys) known.insert(std::move(k));
}

std::unique_ptr<GameObject> Build(const json& description, std::string& error) {
    error.clear();
    return BuildAt(description, "", 0, error);
}

bool Validate(const json& description, std::string& error) {
    return Build(description, error) != nullptr;
}

GameObject* Instantiate(std::string_view name, GameObject& parent) {
    const json* t = App::Exists() ? App::Get().resources().GetTemplate(name) : nullptr;
    if (!t) {
        spdlog::error("UI template \"{}\" not found", name);
        return nullptr;
    }
    std::string error;
    auto o = Build(*t, error);
    if (!o) {
        spdlog::error("UI template \"{}\": {}", name, error);
        return nullptr;
    }
    o->SetName(std::string(name));
    return &parent.AddChild(std::move(o));
}

void RegisterEngineComponents() {
    // Engine parts are read from keys ("image", "text", ...); this also lets a "components" entry name them.
    for (const EnginePart& part : kEngineParts) {
        if (IsRegistered(part.key)) continue;
        RegisterComponent(part.key,
                          [&part](GameObject& o, const json& props, std::string& error) -> Component* {
                              json block = props;
                              block.erase("type");
                              for (auto it = props.begin(); it != props.end(); ++it)
                                  KeyUse::Note(props, it.key());
                              if (!ReadPart(part, o, block, part.key, error)) return nullptr;
                              return o.components().empty() ? nullptr : o.components().back().get();
                          });
    }
}

}  // namespace engine::templates
