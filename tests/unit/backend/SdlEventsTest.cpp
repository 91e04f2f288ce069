// SDL events reaching the UI and the keyboard state: y-up canvas positions, touch, keys, typing.
#include "BackendTestSupport.h"
#include "engine/Input.h"
#include "engine/backend/SdlEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace backend_test {
namespace {

using engine::Key;

// Motion and button events sit in different members of the SDL_Event union, so `type` decides
// which one is filled. `which` stays 0 for an ordinary mouse; passing SDL_TOUCH_MOUSEID makes the
// event one that SDL derives from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = id;
    return e;
}
// The scancode names the key's place on the keyboard and `sym` what the layout makes of it; they
// are passed apart so that a test can let them disagree.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event TextEvent(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so a longer string is cut to fit and still
    // terminated.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}

// Each test builds raw events and passes them through Send, then reads the outcome from `clicks_`,
// `field_` or `input_`. The clicks and focus go through the app's event system, while key state
// lands in the fixture's own `input_`.
class SdlEvents : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        auto& canvas = NewCanvas();
        // Two 200x200 buttons: one at the canvas's top left, one at its bottom left.
        for (auto [name, y] : {std::pair{"Top", 880.0f}, std::pair{"Bottom", 0.0f}}) {
            // The canvas is 1080 high with y up, so a 200 high button at 880 ends exactly at the
            // top edge.
            auto& o = Place(canvas, name, {0, y}, {200, 200});
            o.AddComponent<engine::Image>();
            // A lambda cannot portably capture a structured binding before C++20, so the name is
            // copied into a plain variable first.
            std::string n = name;
            // Names are appended rather than counted, so a test sees both the order of the clicks
            // and any extra one.
            o.AddComponent<engine::Button>().AddListener([this, n] { clicks_ += n + ";"; });
        }
        auto& fieldObject = Place(canvas, "Field", {800, 500}, {400, 80});
        fieldObject.AddComponent<engine::Image>();
        field_ = &fieldObject.AddComponent<engine::InputField>();
    }
    // `space_` is read on each call, so a test may replace it between events. The result is false
    // when the event asks to quit.
    bool Send(const SDL_Event& e) { return translator_.Dispatch(e, space_, input_, app_->events()); }
    void Click(int x, int y) {
        Send(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
        Send(Mouse(SDL_MOUSEBUTTONUP, x, y));
    }

    engine::SdlEventTranslator translator_;
    // A window of 1280 x 720 points over a 1920 x 1080 canvas: one point is 1.5 canvas units.
    engine::PointerSpace space_{1280, 720, {1920, 1080}};
    engine::Input input_;
    engine::InputField* field_ = nullptr;
    std::string clicks_;
};

TEST_F(SdlEvents, WindowPointsMapToTheCanvasWithYUp) {
    struct Case {
        const char* name;
        int windowW, windowH, x, y;
        const char* clicked;
    };
    const Case cases[] = {
        {"top left of the window", 1280, 720, 20, 20, "Top;"},
        {"bottom left of the window", 1280, 720, 20, 700, "Bottom;"},
        {"middle: nothing", 1280, 720, 640, 200, ""},
        // A HiDPI window reports points: half the pixels, so (60, 60) is 180 canvas units in.
        {"HiDPI points", 640, 360, 60, 60, "Top;"},
        {"HiDPI points past the button", 640, 360, 70, 70, ""},
        // A portrait window shows the canvas in a band, rows 328 to 632 of 960: its corners are the band's.
        {"top left of a portrait window's band", 540, 960, 20, 340, "Top;"},
        {"bottom left of the band", 540, 960, 20, 620, "Bottom;"},
        {"the bar above the band: nothing", 540, 960, 20, 20, ""},
        {"the bar below: nothing", 540, 960, 20, 700, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        space_ = engine::PointerSpace::For(c.windowW, c.windowH, c.windowW, c.windowH);
        space_.canvasSize = {1920, 1080};  // the canvas the buttons are laid out on
        clicks_.clear();
        Click(c.x, c.y);
        EXPECT_EQ(clicks_, c.clicked);
    }
}

TEST_F(SdlEvents, ATouchPressesOnceAndEachFingerIsItsOwnPointer) {
    // SDL also reports each touch as a mouse event from SDL_TOUCH_MOUSEID; it must not press again.
    Send(Finger(SDL_FINGERDOWN, 0.02f, 0.03f, 7));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 0.02f, 0.97f, 8));  // a second finger on the other button, the first still down
    Send(Finger(SDL_FINGERUP, 0.02f, 0.97f, 8));
    // Finger 7 is still down on Top, so only the finger that was lifted has clicked.
    EXPECT_EQ(clicks_, "Bottom;");
    Send(Finger(SDL_FINGERUP, 0.02f, 0.03f, 7));
    Send(Mouse(SDL_MOUSEBUTTONUP, 20, 20, SDL_TOUCH_MOUSEID));
    // Finger 7 kept its own press while finger 8 came and went, and the mouse pair at the same
    // spot added no second "Top;".
    EXPECT_EQ(clicks_, "Bottom;Top;");
}

TEST_F(SdlEvents, KeysReachInputByPositionForMovementAndByMeaningOtherwise) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, Key::Escape},
        {SDL_SCANCODE_UP, SDLK_UP, Key::Up},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_TAB, SDLK_TAB, Key::Tab},
        // On a French keyboard the key in W's place types "z": it is still W.
        {SDL_SCANCODE_W, SDLK_z, Key::W},
        {SDL_SCANCODE_A, SDLK_q, Key::A},
        {SDL_SCANCODE_S, SDLK_s, Key::S},
        {SDL_SCANCODE_D, SDLK_d, Key::D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        input_.BeginFrame();
        Send(KeyEvent(SDL_KEYDOWN, c.scancode, c.sym));
        // A press that arrives between frames must still count as new in the frame this call
        // opens, so GetKeyDown is read after it.
        input_.BeginFrame();
        EXPECT_TRUE(input_.GetKey(c.key));
        EXPECT_TRUE(input_.GetKeyDown(c.key));
        Send(KeyEvent(SDL_KEYUP, c.scancode, c.sym));
        // The release shows at once, without another BeginFrame.
        EXPECT_FALSE(input_.GetKey(c.key));
    }
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F5, SDLK_F5));  // a key the game does not read is dropped
}

TEST_F(SdlEvents, AFocusedFieldTakesTypingBackspaceAndEnterButNotEscape) {
    Send(TextEvent("x"));  // nothing focused: typed text goes nowhere
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE));
    EXPECT_TRUE(input_.GetKey(Key::Space));
    // Released here so that the later check on Space can only fail through a press made while the
    // field has focus.
    Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE, SDLK_SPACE));

    // The field's centre is canvas (1000, 540). Multiplying before dividing keeps the integer
    // maths close: x becomes 666 and y 720 - 360 = 360.
    Click(1000 * 1280 / 1920, 720 - 540 * 720 / 1080);  // press the field
    ASSERT_EQ(app_->events().focused(), field_);
    int submits = 0;
    field_->onSubmit = [&] { ++submits; };

    Send(TextEvent("Şu "));
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE));  // its text came as SDL_TEXTINPUT
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w));
    Send(TextEvent("ığ"));
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE));
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true));  // held: deletes again
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN));
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));

    // Both deleted letters take two bytes in UTF-8, so two backspaces must remove whole
    // characters; removing single bytes would leave "Şu ı".
    EXPECT_EQ(field_->text(), "Şu ");
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(input_.GetKey(Key::Space));
    EXPECT_FALSE(input_.GetKey(Key::W));
    EXPECT_FALSE(input_.GetKey(Key::Backspace));
    EXPECT_TRUE(input_.GetKey(Key::Escape));
}

TEST_F(SdlEvents, ClosingTheWindowAsksToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // Close and resize share the type SDL_WINDOWEVENT, so the translator has to look at
    // `window.event` to stop for one and carry on for the other.
    EXPECT_FALSE(Send(quit));
    EXPECT_FALSE(Send(close));
    EXPECT_TRUE(Send(resize));
    EXPECT_TRUE(Send(Mouse(SDL_MOUSEMOTION, 5, 5)));
}

}  // namespace
}  // namespace backend_test
