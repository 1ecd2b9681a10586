/*
 * Checks the run-time type names, copying and reference counts of the toolkit's view classes. A
 * table gives each class a factory and its accepted names, and one parameterised test runs over
 * it. Two further tests cover what a container copy does with its children and how a view finds
 * its frame. Objects made with new or newCopy are given back through forget, not delete.
 */
#include "controls/CAnimKnob.h"
#include "controls/CFrame.h"
#include "controls/CMovieButton.h"
#include "controls/CSplashScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

struct TypeCase
{
    const char* name;
    // Builds a fresh object for each test; the raw pointer carries a reference that the test must
    // give back with forget.
    std::function<CView*()> make;
    std::vector<std::string> types; // every name isTypeOf accepts, the class's own first
};

const CRect kSize(0, 0, 10, 10);

class ToolkitTypes : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(ToolkitTypes, IsTypeOfAcceptsTheClassAndItsBasesAndNewCopyKeepsTheType)
{
    const TypeCase& c = GetParam();
    CView* view = c.make();
    for (const std::string& type : c.types)
        EXPECT_TRUE(view->isTypeOf(type.c_str())) << type;
    // No listed class accepts these two names, so an isTypeOf that said yes to every string would
    // fail here.
    EXPECT_FALSE(view->isTypeOf("CKQVKnob"));
    EXPECT_FALSE(view->isTypeOf("CFrame"));
    CView* copy = view->newCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isTypeOf(c.types.front().c_str()));
    EXPECT_EQ(copy->getNbReference(), 1);
    EXPECT_EQ(copy->getViewSize(), view->getViewSize());
    copy->forget();
    view->forget();
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ToolkitTypes,
    ::testing::Values(
        TypeCase{"CView", [] { return new CView(kSize); }, {"CView"}},
        TypeCase{"CViewContainer", [] { return new CViewContainer(kSize); }, {"CViewContainer", "CView"}},
        TypeCase{"CControl", [] { return new CControl(kSize); }, {"CControl", "CView"}},
        TypeCase{"CKnob", [] { return new CKnob(kSize, nullptr, 1); }, {"CKnob", "CControl", "CView"}},
        TypeCase{"CAnimKnob",
                 [] { return new CAnimKnob(kSize, nullptr, 1, nullptr); },
                 {"CAnimKnob", "CKnob", "CControl", "CView"}},
        TypeCase{"CMovieButton",
                 [] { return new CMovieButton(kSize, nullptr, 1, nullptr); },
                 {"CMovieButton", "CControl", "CView"}},
        TypeCase{"CSplashScreen",
                 [] { return new CSplashScreen(kSize, nullptr, 39, nullptr, CRect(0, 0, 5, 5)); },
                 {"CSplashScreen", "CControl", "CView"}}),
    [](const auto& info) { return info.param.name; });

TEST(ToolkitTypes, ContainerCopyCopiesItsViews)
{
    auto* container = new CViewContainer(kSize);
    container->addView(new CControl(CRect(1, 1, 3, 3), nullptr, 9));
    auto* copy = static_cast<CViewContainer*>(container->newCopy());
    ASSERT_EQ(copy->getNbViews(), 1);
    // The copy needs a child object of its own, still with tag 9, whose parent is the copy. A
    // child shared by both containers could name only one of them as its parent.
    EXPECT_NE(copy->getView(0), container->getView(0));
    EXPECT_EQ(static_cast<CControl*>(copy->getView(0))->getTag(), 9);
    EXPECT_EQ(copy->getView(0)->getParentView(), copy);
    copy->forget();
    container->forget();
}

TEST(ToolkitTypes, FrameIsAContainerAndItsOwnFrame)
{
    auto* frame = new CFrame(kSize);
    EXPECT_TRUE(frame->isTypeOf("CFrame"));
    EXPECT_TRUE(frame->isTypeOf("CViewContainer"));
    EXPECT_EQ(frame->getFrame(), frame);
    auto* control = new CControl(CRect(1, 1, 3, 3));
    // A view that is in no container reports a null frame; adding it to the frame makes the lookup
    // succeed.
    EXPECT_EQ(control->getFrame(), nullptr);
    frame->addView(control);
    EXPECT_EQ(control->getFrame(), frame);
    frame->forget();
}

} // namespace
