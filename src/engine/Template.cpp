#include "Template.h"

#include <spdlog/spdlog.h>
#include <map>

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
        error = where + ": \"rect\" must be an object or a preset name";
        return false;
    }
    PropertyReader rd{j, where, error};
    std::string preset;
    if (!rd.String("anchor", preset)) return false;
    if (!preset.empty() && !ApplyAnchorPreset(preset, r)) {
        error = where + ": unknown anchor preset \"" + preset + "\"";
        return false;
    }
    return rd.Vec("anchorMin", r.anchorMin) && rd.Vec("anchorMax", r.anchorMax) && rd.Vec("pivot", r.pivot) &&
           rd.Vec("pos", r.anchoredPosition) && rd.Vec("size", r.sizeDelta);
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

// The engine's own component types, addressed by key in an object description.
bool ReadEngineParts(GameObject& o, const json& d, const std::string& where, std::string& error) {
    if (d.contains("image") && !ReadImage(o, d["image"], where + "/image", error)) return false;
    if (d.contains("text") && !ReadText(o, d["text"], where + "/text", error)) return false;
    if (d.contains("button")) {
        auto& b = Ensure<Button>(o);
        PropertyReader rd{d["button"], where + "/button", error};
        if (!rd.Bool("interactable", b.interactable)) return false;
        if (!o.GetComponent<Graphic>()) o.AddComponent<Image>().color = {1, 1, 1, 0};
    }
    if (d.contains("input") && !ReadInput(o, d["input"], where + "/input", error)) return false;
    if (d.contains("scroll")) {
        auto& s = Ensure<ScrollRect>(o);
        PropertyReader rd{d["scroll"], where + "/scroll", error};
        if (!rd.Bool("horizontal", s.horizontal) || !rd.Bool("vertical", s.vertical)) return false;
        if (!o.GetComponent<Graphic>()) o.AddComponent<Image>().color = {1, 1, 1, 0};
    }
    if (d.contains("scrollbar")) {
        auto& s = Ensure<Scrollbar>(o);
        PropertyReader rd{d["scrollbar"], where + "/scrollbar", error};
        if (!rd.Float("value", s.value) || !rd.Float("size", s.size)) return false;
    }
    if (d.contains("layout") && !ReadLayout(o, d["layout"], where + "/layout", error)) return false;
    if (d.contains("canvas")) {
        auto& c = Ensure<Canvas>(o);
        PropertyReader rd{d["canvas"], where + "/canvas", error};
        if (!rd.Int("sortingOrder", c.sortingOrder)) return false;
    }
    if (d.contains("camera")) {
        auto& c = Ensure<Camera>(o);
        PropertyReader rd{d["camera"], where + "/camera", error};
        if (!rd.Float("size", c.orthographicSize) || !rd.Colour("background", c.background)) return false;
    }
    if (d.contains("sprite")) {
        auto& s = Ensure<SpriteRenderer>(o);
        PropertyReader rd{d["sprite"], where + "/sprite", error};
        if (!rd.SpriteRef("sprite", s.sprite) || !rd.Vec("size", s.size) || !rd.Colour("color", s.color) ||
            !rd.Int("order", s.sortingOrder))
            return false;
    }
    if (d.contains("audio")) {
        auto& a = o.AddComponent<AudioSource>();
        PropertyReader rd{d["audio"], where + "/audio", error};
        if (!rd.ClipRef("clip", a.clip) || !rd.Bool("loop", a.loop) ||
            !rd.Bool("playOnAwake", a.playOnAwake) || !rd.Float("volume", a.volume))
            return false;
    }
    if (d.contains("joystick")) {
        auto& js = Ensure<Joystick>(o);
        PropertyReader rd{d["joystick"], where + "/joystick", error};
        if (!rd.Float("radius", js.radius)) return false;
    }
    return true;
}

std::unique_ptr<GameObject> BuildAt(const json& d, const std::string& parentPath, int depth,
                                    std::string& error);

bool BuildInto(GameObject& o, const json& d, const std::string& where, int depth, std::string& error) {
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
    if (d.contains("rect") && !ReadRect(d["rect"], o.rect, where, error)) return false;
    if (!ReadEngineParts(o, d, where, error)) return false;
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
            if (!it->second(o, c, error)) {
                if (error.empty())
                    error = where + ": component \"" + type + "\" has bad properties";
                else
                    error = where + ": " + error;
                return false;
            }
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
    auto keyed = [](const char* key) {
        return [key](GameObject& o, const json& props, std::string& error) -> Component* {
            json d = json::object();
            d[key] = props;
            if (!ReadEngineParts(o, d, o.name(), error)) return nullptr;
            return o.components().empty() ? nullptr : o.components().back().get();
        };
    };
    for (const char* k : {"image", "text", "button", "input", "scroll", "layout", "canvas", "camera",
                          "sprite", "audio", "joystick"})
        if (!IsRegistered(k)) RegisterComponent(k, keyed(k));
}

}  // namespace engine::templates
