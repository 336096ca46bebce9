#pragma once

#include "framework_ui/PaintableComponent.h"

#include <map>
#include <memory>

namespace zt
{

/** A component that keeps its descendants in a tree of names, so that
    layouts can address them by "/"-separated paths such as "buttons/ok".

    The tree never owns components: whether a removed component is deleted
    is the caller's choice, and on destruction the container's flags decide.
    Every component in the tree carries its path in the property
    "zt_componentPath".
*/
class ComponentContainer : public PaintableComponent
{
public:
    static const juce::Identifier pathProperty;

    /** One name in the tree; the root's component is the container itself. */
    class Node
    {
    public:
        const juce::String& getName() const noexcept { return name; }
        juce::Component* getComponent() const noexcept { return component; }
        Node* getParent() const noexcept { return parent; }

        /** Null when there is no child of that name. */
        Node* getChild (const juce::String& childName) const;
        juce::StringArray getChildNames() const;
        bool hasChildren() const noexcept { return ! children.empty(); }

    private:
        friend class ComponentContainer;

        Node* parent = nullptr;
        std::map<juce::String, std::unique_ptr<Node>> children;
        juce::String name;
        juce::Component* component = nullptr;
    };

    ComponentContainer (const juce::String& name, bool removeChildrenOnDestruction, bool deleteRemovedComponents);
    ~ComponentContainer() override;

    /** Adds the component, named by its component name, on top of the
        children of the node at the parent path (empty: the container).
        Refuses, and adds nothing, when the parent path names no node or the
        parent already has a child of that name, since no lookup could reach
        it; the caller then still owns the component. */
    bool addComponent (juce::Component* component, bool visible, const juce::String& parentPath = {});

    /** Adds the component as above and hands it to the container, which
        deletes it on destruction unless removeComponent takes it out before;
        only a container made to remove and delete its components takes one
        this way. Answers the added component, or null when it refuses: the
        component is then deleted here, not left with nobody. */
    template <typename ComponentType>
    ComponentType* addComponent (std::unique_ptr<ComponentType> component, bool visible, const juce::String& parentPath = {})
    {
        if (! (removeChildrenOnDestruction && deleteRemovedComponents))
        {
            // Nothing would ever delete it.
            jassertfalse;
            return nullptr;
        }

        if (! addComponent (component.get(), visible, parentPath))
            return nullptr;

        return component.release();
    }

    /** Takes the node at the path out of the tree and its component out of
        its parent component. With deleteDescendantsFirst the descendants'
        components are deleted before. Answers the component when it is not
        deleted, else (and for a path that names nothing) null. */
    juce::Component* removeComponent (const juce::String& path, bool deleteComponent, bool deleteDescendantsFirst);
    juce::Component* removeComponent (juce::Component* component, bool deleteComponent, bool deleteDescendantsFirst);

    /** Removes every child of the container, deepest first, last name first. */
    void removeAllComponents (bool deleteComponents);

    Node& getRootNode() noexcept { return root; }
    Node* findNode (const juce::String& path) const;
    juce::Component* findComponent (const juce::String& path) const;

    /** The node's path (no leading "/"), read from its component's property
        unless it is not set or a refresh is asked for; then computed and stored. */
    static juce::String getPath (Node& node, bool refresh = false);

    /** The names of the children of the node at the path, in tree order. */
    juce::StringArray getChildNames (const juce::String& path = {}) const;

private:
    static void removeAllChildrenOf (Node& node, bool deleteComponents);
    static void detach (Node& node);
    static void clearPaths (Node& node);

    bool removeChildrenOnDestruction;
    bool deleteRemovedComponents;
    Node root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentContainer)
};

} // namespace zt
