// The whole game as a player plays it: from the title through the intro, every puzzle and story event, a
// save, a return to the title and a continue, to the ending and back to the title. Driven only by injected
// mouse input on the real shell, with the real pictures (the pixel hit tests need them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "app/shell.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "sequence/game/ending.h"
#include "sequence/game/parent.h"
#include "sequence/game/play.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "stage/stage.h"
#include "support/headless.h"
#include "ui/frame_input.h"
#include "ui/language.h"
#include "world/lock_combination.h"

namespace {

namespace game = Sequence::Game;

struct Point {
    int x, y;
};

class Playthrough : public ::testing::Test {
  protected:
    std::filesystem::path dataDir = std::filesystem::absolute("data");
    test_support::TempDir dir;
    std::unique_ptr<test_support::WorkingDirectory> cwd;
    long frames = 0;

    void SetUp() override {
        if (!std::filesystem::exists("data/image/object/entrance.png")) GTEST_SKIP() << "pictures not built";
        // Play in a fresh directory that sees the built data/, so the save file starts absent.
        test_support::LinkFolder(dataDir, dir.path() / "data");
        cwd = std::make_unique<test_support::WorkingDirectory>(dir.path());
        platform_testing::UseHeadless();
        platform_testing::ReleaseAllInput();
        app::StartUp();
    }
    void TearDown() override {
        if (Sequence::root != nullptr) app::ShutDown();
        cwd.reset();
    }

    // --- what is on screen
    // -----------------------------------------------------------------------------------
    Sequence::Child* screen() { return Sequence::root->child.get(); }
    game::Parent* gameScreen() { return dynamic_cast<game::Parent*>(screen()); }
    template <typename Phase>
    Phase* phase() {
        auto* g = gameScreen();
        return g ? dynamic_cast<Phase*>(g->phase.get()) : nullptr;
    }
    Stage& stage() {
        auto* play = phase<game::Play>();
        EXPECT_NE(play, nullptr);
        return *play->stage;
    }
    World& world() { return stage().world(); }
    const WorldObject& object(const std::string& key) {
        const WorldObject* o = world().find(key);
        EXPECT_NE(o, nullptr) << key;
        return *o;
    }

    // --- input
    // ----------------------------------------------------------------------------------------------- One
    // frame of the real loop with the pointer at (x, y). While a text waits for a click the button is pressed
    // for the player, so texts are read through as fast as they allow.
    void frame(int x, int y, bool down = false) {
        bool textWaiting = false;
        if (auto* play = phase<game::Play>()) {
            textWaiting = play->stage->director().textShown() && play->stage->director().textBox().waiting;
        } else if (auto* start = phase<game::Start>()) {
            textWaiting = start->textBox.waiting;
        } else if (auto* ending = phase<game::Ending>()) {
            textWaiting = ending->textBox.waiting;
        }
        if (controller >= 0) {
            steerTo(x, y);
            platform_testing::SetControllerButton(controller, kButtonA, down);
            platform_testing::SetControllerButton(controller, kButtonStart, textWaiting);
        } else {
            platform_testing::SetMouse(x, y, (down || textWaiting) ? kMouseLeft : 0);
        }
        runFrame();
    }
    // A frame in which the player only waits: the mouse rests at (x, y); the controller leaves the pointer
    // where it is, so that waiting takes as many frames as with the mouse.
    void wait(int x, int y) {
        if (controller < 0) {
            frame(x, y);
            return;
        }
        const FrameInput& now = app::CurrentInput();
        frame(now.x, now.y);
    }
    // Escape: the key, or B on the controller.
    void escape(bool down) {
        if (controller >= 0) {
            platform_testing::SetControllerButton(controller, kButtonB, down);
        } else {
            platform_testing::SetKey(kKeyEscape, down);
        }
    }
    void runFrame() {
        ASSERT_TRUE(app::RunFrame());
        ++frames;
        if (GameLanguage() == Language::kEnglish) expectEnglishOnScreen();
    }

    // --- the controller alone: the left stick brings the pointer to the point, A clicks, Start goes on
    int controller = -1;
    static constexpr int kButtonA = 0;
    static constexpr int kButtonB = 1;
    static constexpr int kButtonStart = 6;
    static constexpr int kDeadZone = 8000;
    // The stick's value for a lean of -1..1 (the pointer moves by the square of how far past the dead zone
    // the stick leans).
    static int Stick(double lean) {
        lean = std::clamp(lean, -1.0, 1.0);
        if (lean == 0.0) return 0;
        const double t = std::sqrt(std::abs(lean));
        const int value = kDeadZone + std::max(1, static_cast<int>(std::lround(t * (32767 - kDeadZone))));
        return lean < 0 ? -value : value;
    }
    // Pushes the stick until the pointer stands on (x, y): straight at full speed while far, then let go and
    // pushed again at the slowest speed, leaning just as far as the rest of the way.
    void steerTo(int x, int y) {
        platform_testing::SetControllerButton(controller, kButtonA, false);
        for (int pass = 0; pass < 2; ++pass) {
            int pushed = 0;
            for (int i = 0; i < 400; ++i) {
                const FrameInput& now = app::CurrentInput();
                const double ex = x - now.x;
                const double ey = y - now.y;
                if (ex == 0 && ey == 0) break;
                const double far = std::max(std::abs(ex), std::abs(ey));
                if (pass == 0 && far <= 16) break;
                const double speed = std::min(14.0, 2.0 + 0.25 * pushed);
                const double scale = std::max(far, speed);
                platform_testing::SetControllerStick(controller, Stick(ex / scale), Stick(ey / scale));
                ++pushed;
                runFrame();
            }
            platform_testing::SetControllerStick(controller, 0, 0);
            runFrame();
        }
        const FrameInput& now = app::CurrentInput();
        ASSERT_EQ(now.x, x);
        ASSERT_EQ(now.y, y);
    }
    // In English every remark and every row of the text box on screen is English: ASCII, apart from the
    // click mark "▼".
    void expectEnglishOnScreen() {
        auto english = [](std::string text) {
            for (size_t at = text.find("\x81\xA5"); at != std::string::npos; at = text.find("\x81\xA5"))
                text.erase(at, 2);
            for (char c : text) {
                if (c < 0x20 || c > 0x7E) return false;
            }
            return true;
        };
        const TextBox* box = nullptr;
        if (auto* play = phase<game::Play>()) {
            const MessageWindow& window = play->stage->messageWindow();
            if (window.visible && window.text != nullptr) {
                EXPECT_TRUE(english(window.text)) << window.text;
                shownRemarks.insert(window.text);
            }
            box = &play->stage->director().textBox();
        } else if (auto* start = phase<game::Start>()) {
            box = &start->textBox;
        } else if (auto* ending = phase<game::Ending>()) {
            box = &ending->textBox;
        }
        if (box == nullptr) return;
        EXPECT_TRUE(box->latin);
        for (const std::string& row : box->latinRows) {
            EXPECT_TRUE(english(row)) << row;
            if (!row.empty()) shownRows.insert(row);
        }
    }
    std::set<std::string> shownRemarks;
    std::set<std::string> shownRows;
    void click(Point p) {
        frame(p.x, p.y, true);
        frame(p.x, p.y, false);
    }
    // Waits until the player has control and nothing moves: no scene change, no story event running.
    void settle(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            Stage& s = stage();
            if (s.playerControl() == 1 && s.director().eventType() == 0 && s.world().fade() <= 0 &&
                s.world().fadingIn() == 0) {
                return;
            }
            wait(400, 580);
        }
        FAIL() << "the game did not settle";
    }
    // Lets a story event's trigger delay run out, the event play, and control come back.
    void playEvent(std::int32_t expected) {
        for (int i = 0; i < 120 && stage().director().eventType() == 0; ++i) wait(400, 300);
        ASSERT_EQ(stage().director().eventType(), expected);
        for (int i = 0; i < 4000 && stage().director().eventType() != 0; ++i) wait(400, 300);
        ASSERT_EQ(stage().director().eventType(), 0);
        settle();
    }

    bool insideActiveExit(int x, int y) {
        for (const auto& [key, o] : world().objects()) {
            if (o->targetScene && o->active && o->scene == world().currentScene() && o->x < x &&
                x < o->x + o->width && o->y < y && y < o->y + o->height) {
                return true;
            }
        }
        return false;
    }
    // A point where the object is hit: its rectangle for hotspots and exits, an opaque pixel of its picture
    // for the others, away from the edges of the screen where the exits are.
    Point pointOn(const std::string& key) {
        const WorldObject& o = object(key);
        if (o.shown == 0 || o.pixelImage <= 0) return {o.x + o.width / 2, o.y + o.height / 2};
        std::optional<Point> best;
        long bestDistance = 0;
        const int cx = o.x + o.width / 2;
        const int cy = o.y + o.height / 2;
        for (int y = 1; y < o.height; y += 2) {
            for (int x = 1; x < o.width; x += 2) {
                int r, g, b, a;
                if (ReadPixel(o.pixelImage, x, y, &r, &g, &b, &a) != 0 || a <= 122) continue;
                const int sx = o.x + x;
                const int sy = o.y + y;
                if (sx <= 0 || sy <= 0 || sx >= 800 || sy >= 600 || insideActiveExit(sx, sy)) continue;
                if (sx > 735 && sy < 65) continue;  // the save icon
                if (sx < 70 && sy < 70) continue;   // the item window
                const long d =
                    static_cast<long>(sx - cx) * (sx - cx) + static_cast<long>(sy - cy) * (sy - cy);
                if (!best || d < bestDistance) {
                    best = Point{sx, sy};
                    bestDistance = d;
                }
            }
        }
        EXPECT_TRUE(best.has_value()) << key << " has no clickable pixel";
        return best.value_or(Point{cx, cy});
    }

    // --- actions
    // ---------------------------------------------------------------------------------------------
    void use(const std::string& key) {
        click(pointOn(key));
        settle();
    }
    void go(const std::string& exitKey) {
        const std::string target = object(exitKey).targetScene;
        click(pointOn(exitKey));
        for (int i = 0; i < 100 && world().currentScene() != target; ++i) wait(400, 300);
        ASSERT_EQ(world().currentScene(), target) << "through " << exitKey;
        settle();
    }
    void select(const std::string& item) {
        Inventory& inventory = stage().inventory();
        int k = 0;
        int cell = 0;
        for (const auto& [key, it] : inventory.items) {
            if (it->owned != 0) ++k;
            if (key == item) cell = k;
        }
        ASSERT_TRUE(inventory.find(item)->owned) << item;
        frame(36, 36);  // resting on the box opens the window
        frame(36 + 52 * cell, 36);
        click({36 + 52 * cell, 36});
        frame(36, 120);
        ASSERT_EQ(inventory.activeItemId().key(), item);
    }
    void openCloseUp() {
        frame(36, 36);
        click({36, 36});
        click({36, 36});
        ASSERT_EQ(world().closeUpOpen(), 1);
    }
    void closeCloseUp() {
        frame(750, 300);
        click({750, 300});
        ASSERT_EQ(world().closeUpOpen(), 0);
    }
    bool owns(const std::string& item) { return stage().inventory().find(item)->owned != 0; }
    void turnSign(char sign, char colour) {
        static const std::string cycle = "gpyo";
        for (int i = 0; i < 4; ++i) {
            std::string shownKey;
            for (char c : cycle) {
                if (object(std::string{sign, c}).shown) shownKey = std::string{sign, c};
            }
            if (shownKey[1] == colour) return;
            use(shownKey);
        }
        FAIL() << "sign " << sign << " never showed " << colour;
    }
    void turnWheel(int wheel, int digit) {
        for (int i = 0; i < 10; ++i) {
            std::string shownKey;
            for (int d = 0; d < 10; ++d) {
                const std::string key{static_cast<char>('0' + wheel), static_cast<char>('0' + d)};
                if (object(key).shown) shownKey = key;
            }
            if (shownKey[1] - '0' == digit) return;
            use(shownKey);
        }
        FAIL() << "wheel " << wheel << " never showed " << digit;
    }
    // The whole route from the title's first entry through every puzzle to the ending and the title again.
    void playTheWholeGame();
    // From the title: waits for the menu and chooses an entry, then waits for the screen it leads to.
    void choose(Point entry) {
        auto* title = dynamic_cast<Sequence::Title*>(screen());
        ASSERT_NE(title, nullptr);
        while (title->frameCount <= Sequence::Title::kMenuDelay) wait(0, 0);
        click(entry);
        for (int i = 0; i < 200 && dynamic_cast<Sequence::Title*>(screen()); ++i) wait(0, 0);
        ASSERT_NE(gameScreen(), nullptr);
    }
};

TEST_F(Playthrough, FromTheTitleToTheEndingAndBack) {
    playTheWholeGame();
}

// The same route in English: the clicks are the same, every text on the way is English.
class EnglishPlaythrough : public Playthrough {
  protected:
    void SetUp() override {
        SetGameLanguage(Language::kEnglish);
        Playthrough::SetUp();
    }
    void TearDown() override {
        Playthrough::TearDown();
        SetGameLanguage(Language::kJapanese);
    }
};

TEST_F(EnglishPlaythrough, FromTheTitleToTheEndingAndBackInEnglish) {
    playTheWholeGame();
    EXPECT_TRUE(shownRemarks.count("I found a shovel.")) << "a remark";
    EXPECT_TRUE(shownRemarks.count("I found the diary's torn-out page. A time capsule...?"))
        << "a remark late in the game";
    EXPECT_TRUE(shownRows.count("I'm Kenichi. I work at a small game company.")) << "the intro";
    // An event's line, too wide for one row: it goes on in the next before a whole word.
    EXPECT_TRUE(shownRows.count("Kenichi: \"Laughing...? Is someone playing a trick")) << "an event";
    EXPECT_TRUE(shownRows.count("on me...?\"")) << "an event";
    EXPECT_TRUE(shownRows.count("Thank you for playing!")) << "the ending's last line";
}

// The same route with a game controller alone, as a player without a mouse plays it.
class ControllerPlaythrough : public Playthrough {
  protected:
    void SetUp() override {
        Playthrough::SetUp();
        controller = platform_testing::AttachController();
        ASSERT_GE(controller, 0);
    }
    void TearDown() override {
        if (controller >= 0) platform_testing::DetachController(controller);
        Playthrough::TearDown();
    }
};

TEST_F(ControllerPlaythrough, FromTheTitleToTheEndingAndBackWithTheControllerAlone) {
    playTheWholeGame();
}

void Playthrough::playTheWholeGame() {
    choose({400, 325});  // "はじめる"
    ASSERT_NE(phase<game::Start>(), nullptr);
    for (int i = 0; i < 20000 && !phase<game::Play>(); ++i) wait(400, 300);
    ASSERT_NE(phase<game::Play>(), nullptr) << "the intro leads to the play phase";
    settle();
    EXPECT_EQ(world().currentScene(), "entrance");

    // The park: the shovel, the saw, the iron bar, the nails.
    use("scoop");
    EXPECT_TRUE(owns("scoop"));
    go("right1");
    use("nokogiri");
    EXPECT_TRUE(owns("nokogiri"));
    go("left3");
    select("nokogiri");
    use("stick");
    EXPECT_TRUE(owns("stick"));
    go("right1");
    select("stick");
    use("nail");
    playEvent(2);
    EXPECT_TRUE(object("tinori3").shown);

    // The slide: the buried part, the foothold, the harmonica and the coin.
    go("right3");
    go("right4");
    select("scoop");
    use("pintetu");
    EXPECT_TRUE(owns("pintetu"));
    go("zoomstep");
    select("pintetu");
    use("asiba");
    EXPECT_TRUE(object("pintetsu").shown);
    go("backslide");
    playEvent(1);
    use("harmonica");
    use("coin");
    EXPECT_TRUE(owns("harmonica"));
    EXPECT_TRUE(owns("coin"));
    go("right2");
    playEvent(3);

    // The school: the ladder, the water, the way upstairs.
    go("toSchool");
    select("stick");
    use("ladder");
    select("coin");
    use("jihanki");
    EXPECT_TRUE(owns("water"));
    EXPECT_TRUE(owns("ladder"));
    go("toEntrance2");
    select("ladder");
    use("upFloor");
    playEvent(4);

    // Save here, go back to the title, and continue.
    click({765, 35});
    ASSERT_TRUE(std::filesystem::exists("save.dat"));
    escape(true);
    wait(400, 300);
    escape(false);
    wait(400, 300);
    ASSERT_NE(dynamic_cast<Sequence::Title*>(screen()), nullptr);
    choose({400, 425});  // "つづきから"
    ASSERT_NE(phase<game::Play>(), nullptr) << "a continued game skips the intro";
    settle();
    EXPECT_EQ(world().currentScene(), "entrance2");
    EXPECT_TRUE(owns("water"));
    EXPECT_TRUE(object("ladder2").shown);
    EXPECT_TRUE(stage().inventory().activeItemId().isNone());

    // The classroom: the diary, the paint, the painted bar.
    go("toClass");
    use("diary");
    use("paint");
    select("stick");
    openCloseUp();
    select("paint");
    ASSERT_EQ(world().closeUpOpen(), 1);
    use("stick1");
    EXPECT_TRUE(owns("gstick"));
    EXPECT_EQ(world().closeUpName(), "gstick");
    closeCloseUp();

    // Back to the climbing frame: the missing bar, the sheet music.
    go("backEntrance2");
    go("backGate");
    go("toPark1");
    go("left1");
    go("left2");
    select("gstick");
    use("hide_stick");
    playEvent(5);
    use("humen");
    EXPECT_TRUE(owns("humen"));

    // The shopping street: the signboards and the tune.
    go("left4");
    go("left3");
    go("toSchool");
    go("toStreet");
    turnSign('1', 'g');
    turnSign('2', 'p');
    turnSign('3', 'o');
    turnSign('4', 'y');
    select("humen");
    openCloseUp();
    select("harmonica");
    click(pointOn("humen_a"));
    playEvent(6);
    EXPECT_FALSE(owns("harmonica"));
    EXPECT_TRUE(object("paper").shown);
    use("paper");

    // The time capsule.
    go("backGate2");
    go("toPark1");
    go("left1");
    go("left2");
    select("water");
    use("ground");
    select("scoop");
    use("ground_w");
    go("zoomtp");
    for (int wheel = 0; wheel < 4; ++wheel) turnWheel(wheel, kLockCombination[wheel] - '0');
    for (int i = 0; i < 400 && !phase<game::Ending>(); ++i) wait(400, 300);
    ASSERT_NE(phase<game::Ending>(), nullptr) << "the open lock ends the game";

    for (int i = 0; i < 40000 && !dynamic_cast<Sequence::Title*>(screen()); ++i) wait(400, 300);
    EXPECT_NE(dynamic_cast<Sequence::Title*>(screen()), nullptr) << "the ending returns to the title";
    ::testing::Test::RecordProperty("frames", std::to_string(frames));
}

}  // namespace
