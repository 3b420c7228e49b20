// The screen root: a screen hands a request to the root, which replaces it after the screen's update.
#include <gtest/gtest.h>

#include "sequence/game/parent.h"
#include "sequence/game/play.h"
#include "sequence/game/start.h"
#include "sequence/parent.h"
#include "sequence/title.h"
#include "support/headless.h"
#include "ui/frame_input.h"

namespace {

using test_support::Headless;

// A screen that asks for a switch in its first update and records what it saw while being destroyed.
class Asking : public Sequence::Child {
  public:
    // Holds a reference to the root and a pointer to a flag in the caller's frame, so the flag
    // must outlive this screen.
    Asking(Sequence::Parent& root, Sequence::Parent::Request request, bool* destroyedWithEmptySlot)
        : root_(root), request_(request), destroyedWithEmptySlot_(destroyedWithEmptySlot) {}
    // During a `unique_ptr` assignment the new pointer is stored before the old object is deleted,
    // so the slot reads empty here only if the root cleared it before it built the replacement.
    ~Asking() override { *destroyedWithEmptySlot_ = root_.child == nullptr; }
    // Writes into the parent it is given, which is the root; the root acts on the request only
    // after this returns.
    void update(Sequence::Parent& parent, const FrameInput&) override { parent.request = request_; }

  private:
    Sequence::Parent& root_;
    Sequence::Parent::Request request_;
    bool* destroyedWithEmptySlot_;
};

class Root : public Headless {};

TEST_F(Root, DestroysTheOldScreenBeforeItCreatesTheNew) {
    struct Case {
        Sequence::Parent::Request request;
        const char* expected;
    };
    using Request = Sequence::Parent::Request;
    const Case cases[] = {
        {Request::kToTitle, "title"}, {Request::kNewGame, "intro"}, {Request::kContinueGame, "play"}};
    for (const Case& c : cases) {
        bool destroyedWithEmptySlot = false;
        Sequence::Parent root;
        // The flag is declared before the root, so it is destroyed after the root and is still
        // alive when this screen's destructor writes it.
        root.child = std::make_unique<Asking>(root, c.request, &destroyedWithEmptySlot);
        // One update runs the child and then handles its request within the same call.
        root.update(FrameInput{});
        EXPECT_TRUE(destroyedWithEmptySlot) << c.expected;
        // A handled request is reset to `kNone`, so it is not acted on again next frame.
        EXPECT_EQ(root.request, Sequence::Parent::Request::kNone);
        if (std::string(c.expected) == "title") {
            EXPECT_NE(dynamic_cast<Sequence::Title*>(root.child.get()), nullptr);
        } else {
            auto* game = dynamic_cast<Sequence::Game::Parent*>(root.child.get());
            ASSERT_NE(game, nullptr) << c.expected;
            EXPECT_EQ(game->request, Sequence::Game::Parent::Request::kNone);
            if (std::string(c.expected) == "intro") {
                // A new game opens in the `Start` phase, while continuing goes straight to `Play`.
                EXPECT_NE(dynamic_cast<Sequence::Game::Start*>(game->phase.get()), nullptr);
            } else {
                EXPECT_NE(dynamic_cast<Sequence::Game::Play*>(game->phase.get()), nullptr);
            }
        }
    }
}

TEST_F(Root, OtherRequestsKeepTheScreenAndOnlyQuitRaisesTheQuitFlag) {
    using Request = Sequence::Parent::Request;
    // The casts give values outside the named requests; the root must leave the screen alone for
    // these too.
    for (Request request :
         {Request::kNone, Request::kQuit, static_cast<Request>(-1), static_cast<Request>(99)}) {
        bool destroyed = false;
        Sequence::Parent root;
        root.child = std::make_unique<Asking>(root, request, &destroyed);
        // Pointer identity shows the same object survived, not just an object of the same type.
        Sequence::Child* before = root.child.get();
        root.update(FrameInput{});
        EXPECT_EQ(root.child.get(), before) << static_cast<int>(request);
        EXPECT_EQ(root.request, Sequence::Parent::Request::kNone);
        EXPECT_EQ(root.quitRequested, request == Request::kQuit) << static_cast<int>(request);
    }
}

}  // namespace
