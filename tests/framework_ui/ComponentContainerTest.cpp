#include "framework_ui/ComponentContainer.h"

#include <gtest/gtest.h>

namespace
{
/** Writes its name into a shared log when it dies. */
class LoggedComponent : public juce::Component
{
public:
    LoggedComponent (const juce::String& name, juce::StringArray& deathLog) : juce::Component (name), log (deathLog) {}
    ~LoggedComponent() override { log.add (getName()); }

private:
    // Held by reference, so the log has to outlive the components that write to it.
    juce::StringArray& log;
};

juce::String storedPath (juce::Component& component)
{
    // A missing property also reads as an empty text here, so tests for a cleared path ask
    // contains() instead.
    return component.getProperties()[zt::ComponentContainer::pathProperty].toString();
}
} // namespace

TEST (ComponentContainer, PathsFollowTheTreeAndDuplicateNamesAreRefused)
{
    zt::ComponentContainer container ("dialog", false, false);
    juce::Component a ("a"), b ("b"), secondB ("b"), c ("c");

    ASSERT_TRUE (container.addComponent (&a, true));
    // The parent path has to exist already, so a tree is built from the top down.
    ASSERT_TRUE (container.addComponent (&b, false, "a"));
    ASSERT_TRUE (container.addComponent (&c, true, "a/b"));

    EXPECT_EQ (storedPath (a), "a");
    EXPECT_EQ (storedPath (b), "a/b");
    EXPECT_EQ (storedPath (c), "a/b/c");
    EXPECT_EQ (b.getParentComponent(), &a);
    EXPECT_FALSE (b.isVisible());
    EXPECT_EQ (container.findComponent ("a/b/c"), &c);
    // Lookup follows the full path: c exists, but below "a/b" and not directly below "a".
    EXPECT_EQ (container.findComponent ("a/c"), nullptr);
    EXPECT_EQ (container.findComponent ("x"), nullptr);

    // A second "b" under "a" could never be found by its path: it is refused outright.
    EXPECT_FALSE (container.addComponent (&secondB, true, "a"));
    EXPECT_FALSE (container.addComponent (&secondB, true, "no/such/parent"));
    EXPECT_EQ (secondB.getParentComponent(), nullptr);
    EXPECT_FALSE (secondB.getProperties().contains (zt::ComponentContainer::pathProperty));
    EXPECT_EQ (container.findComponent ("a/b"), &b);

    // A stale stored path is computed again on request.
    b.getProperties().set (zt::ComponentContainer::pathProperty, "stale");
    auto* node = container.findNode ("a/b");
    ASSERT_NE (node, nullptr);
    EXPECT_EQ (zt::ComponentContainer::getPath (*node), "stale");
    // The flag makes getPath work the path out from the tree and also write it back to the
    // component. Without it the stored text is returned as it is, even when it is wrong.
    EXPECT_EQ (zt::ComponentContainer::getPath (*node, true), "a/b");
    EXPECT_EQ (storedPath (b), "a/b");

    // The components are declared after the container and so die before it; they have to leave the
    // tree first, without being deleted.
    container.removeAllComponents (false);
}

TEST (ComponentContainer, RemovingByPathOrComponent)
{
    juce::StringArray deaths;
    zt::ComponentContainer container ("panel", false, false);
    juce::Component a ("a");
    // b and c are made with new because the container deletes them further down, while a stays on
    // the stack.
    auto* b = new LoggedComponent ("b", deaths);
    auto* c = new LoggedComponent ("c", deaths);
    ASSERT_TRUE (container.addComponent (&a, true));
    ASSERT_TRUE (container.addComponent (b, true, "a"));
    ASSERT_TRUE (container.addComponent (c, true, "a/b"));

    // A path whose last part is missing removes nothing.
    EXPECT_EQ (container.removeComponent ("a/x", true, true), nullptr);
    EXPECT_EQ (container.getChildNames ("a"), juce::StringArray ("b"));
    EXPECT_TRUE (deaths.isEmpty());

    // Kept: handed back, out of the tree and its parent, its path cleared with its subtree's.
    EXPECT_EQ (container.removeComponent (b, false, false), b);
    EXPECT_EQ (b->getParentComponent(), nullptr);
    // Only the container's tree forgets c. It remains a child of b in JUCE, so b comes back with
    // its subtree whole.
    EXPECT_EQ (c->getParentComponent(), b);
    EXPECT_FALSE (b->getProperties().contains (zt::ComponentContainer::pathProperty));
    EXPECT_FALSE (c->getProperties().contains (zt::ComponentContainer::pathProperty));
    EXPECT_EQ (container.findComponent ("a/b/c"), nullptr);
    EXPECT_TRUE (deaths.isEmpty());

    // Deleted with its descendants first.
    ASSERT_TRUE (container.addComponent (b, true, "a"));
    // Removing b took c out of the container's tree as well, so c has to be added again, after b.
    ASSERT_TRUE (container.addComponent (c, true, "a/b"));
    // Null is returned for a deleted component just as for a path not found, so the log has to
    // show that the deletion happened.
    EXPECT_EQ (container.removeComponent ("a/b", true, true), nullptr);
    EXPECT_EQ (deaths, juce::StringArray ("c", "b"));
    EXPECT_FALSE (container.getRootNode().getChild ("a")->hasChildren());

    container.removeAllComponents (false);
}

TEST (ComponentContainer, DestructionDeletesDeepestFirstAndLastNameFirst)
{
    juce::StringArray deaths;

    {
        zt::ComponentContainer container ("dialog", true, true);

        for (const auto& [name, parent] : std::vector<std::pair<juce::String, juce::String>> {
                 { "b", "" }, { "a", "" }, { "c", "" }, { "b2", "b" }, { "b1", "b" }, { "b1x", "b/b1" }, { "a1", "a" } })
            ASSERT_TRUE (container.addComponent (new LoggedComponent (name, deaths), true, parent));

        EXPECT_EQ (container.getChildNames(), juce::StringArray ("a", "b", "c"));
    }

    // Siblings go from the last name to the first, and children before their parent: c, then b2,
    // b1x, b1 and b, then a1 and a. The order in which they were added plays no part.
    EXPECT_EQ (deaths, juce::StringArray ({ "c", "b2", "b1x", "b1", "b", "a1", "a" }));
}

TEST (ComponentContainer, DestructionWithoutDeleteLeavesComponentsAlive)
{
    juce::StringArray deaths;
    LoggedComponent a ("a", deaths);

    {
        // Only the last argument differs from the test above: a is still detached and loses its
        // stored path, but it is not deleted.
        zt::ComponentContainer container ("dialog", true, false);
        ASSERT_TRUE (container.addComponent (&a, true));
    }

    EXPECT_TRUE (deaths.isEmpty());
    EXPECT_EQ (a.getParentComponent(), nullptr);
    EXPECT_FALSE (a.getProperties().contains (zt::ComponentContainer::pathProperty));
}

TEST (ComponentContainer, AHandedOverComponentIsDeletedOnceWhetherTakenOrRefused)
{
    juce::StringArray deaths;

    {
        zt::ComponentContainer container ("dialog", true, true);

        auto* added = container.addComponent (std::make_unique<LoggedComponent> ("a", deaths), true);
        ASSERT_NE (added, nullptr);
        EXPECT_EQ (container.findComponent ("a"), added);

        // Refused for a taken name or a missing parent: deleted here, not left with nobody.
        EXPECT_EQ (container.addComponent (std::make_unique<LoggedComponent> ("a", deaths), true), nullptr);
        EXPECT_EQ (container.addComponent (std::make_unique<LoggedComponent> ("b", deaths), true, "no/such"), nullptr);
        EXPECT_EQ (deaths, juce::StringArray ({ "a", "b" }));
        EXPECT_EQ (container.findComponent ("a"), added);
    }

    EXPECT_EQ (deaths, juce::StringArray ({ "a", "b", "a" }));

    // A container that never deletes its components takes none to own.
    for (const auto& [removeOnDestruction, deleteRemoved] : { std::pair { false, false }, { true, false }, { false, true } })
    {
        deaths.clear();
        zt::ComponentContainer container ("dialog", removeOnDestruction, deleteRemoved);
        EXPECT_EQ (container.addComponent (std::make_unique<LoggedComponent> ("c", deaths), true), nullptr);
        EXPECT_EQ (deaths, juce::StringArray ("c"));
        EXPECT_EQ (container.findComponent ("c"), nullptr);
    }
}
