/*
 * Keeps a tree of named nodes alongside the JUCE component hierarchy and changes both together.
 * Adding links the component under its parent's component, then creates the node and stores its
 * path as a component property. Removal goes through detach, which undoes all three. Nodes are
 * owned by their parent's map, while components are held as raw pointers, so a removed component
 * lives on unless deletion was asked for.
 */
#include "framework_ui/ComponentContainer.h"

namespace zt
{

const juce::Identifier ComponentContainer::pathProperty ("zt_componentPath");

ComponentContainer::Node* ComponentContainer::Node::getChild (const juce::String& childName) const
{
    const auto found = children.find (childName);
    return found != children.end() ? found->second.get() : nullptr;
}

// The order is the map's, sorted by name and not by when a child was added.
juce::StringArray ComponentContainer::Node::getChildNames() const
{
    juce::StringArray names;

    for (const auto& [childName, child] : children)
        names.add (childName);

    return names;
}

//==============================================================================
ComponentContainer::ComponentContainer (const juce::String& name, bool shouldRemoveChildrenOnDestruction,
                                        bool shouldDeleteRemovedComponents)
    : PaintableComponent (name),
      removeChildrenOnDestruction (shouldRemoveChildrenOnDestruction),
      deleteRemovedComponents (shouldDeleteRemovedComponents)
{
    // With the container as the root's component, addComponent can treat the top level like any
    // other parent.
    root.component = this;
}

ComponentContainer::~ComponentContainer()
{
    // Without the flag the nodes go but the components are not deleted, and they keep their path
    // property.
    if (removeChildrenOnDestruction)
        removeAllChildrenOf (root, deleteRemovedComponents);
}

bool ComponentContainer::addComponent (juce::Component* component, bool visible, const juce::String& parentPath)
{
    auto* parent = parentPath.isEmpty() ? &root : findNode (parentPath);

    if (component == nullptr || parent == nullptr)
    {
        jassertfalse;
        return false;
    }

    const auto name = component->getName();

    if (parent->getChild (name) != nullptr)
    {
        // A second child of that name could never be found by its path.
        jassertfalse;
        return false;
    }

    parent->component->addChildComponent (component);
    component->setVisible (visible);

    auto node = std::make_unique<Node>();
    node->parent = parent;
    // A copy, so renaming the component later changes neither its key in the tree nor its path.
    node->name = name;
    node->component = component;
    // Needs parent and name set above. The refresh overwrites a path the component may still carry
    // from another container.
    getPath (*node, true);
    parent->children.emplace (name, std::move (node));
    return true;
}

juce::Component* ComponentContainer::removeComponent (const juce::String& path, bool deleteComponent, bool deleteDescendantsFirst)
{
    auto* node = findNode (path);

    // An empty path finds the root, which is the container itself and cannot be removed.
    if (node == nullptr || node == &root)
        return nullptr;

    // Deletes the descendants even when the component itself is kept. Without this step their
    // nodes still vanish with this one, but their components stay children of their parent
    // components.
    if (deleteDescendantsFirst)
        removeAllChildrenOf (*node, true);

    // Read before detach, which destroys the node.
    auto* component = node->component;
    detach (*node);

    if (deleteComponent)
    {
        delete component;
        return nullptr;
    }

    return component;
}

juce::Component* ComponentContainer::removeComponent (juce::Component* component, bool deleteComponent, bool deleteDescendantsFirst)
{
    if (component == nullptr || ! component->getProperties().contains (pathProperty))
        return nullptr;

    // Only a component that this container's tree holds at its stored path.
    const auto path = component->getProperties()[pathProperty].toString();
    auto* node = findNode (path);

    // The stored path may come from another container: both can have a "buttons/ok", so only the
    // pointer tells whether this one is meant.
    if (node == nullptr || node->component != component)
        return nullptr;

    return removeComponent (path, deleteComponent, deleteDescendantsFirst);
}

void ComponentContainer::removeAllComponents (bool deleteComponents)
{
    removeAllChildrenOf (root, deleteComponents);
}

ComponentContainer::Node* ComponentContainer::findNode (const juce::String& path) const
{
    auto* node = const_cast<Node*> (&root);

    // An empty path yields no tokens, so the loop is skipped and the root is returned.
    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
    {
        node = node->getChild (part);

        if (node == nullptr)
            return nullptr;
    }

    return node;
}

juce::Component* ComponentContainer::findComponent (const juce::String& path) const
{
    auto* node = findNode (path);
    return node != nullptr ? node->component : nullptr;
}

juce::String ComponentContainer::getPath (Node& node, bool refresh)
{
    // The root has no path, and none is stored on the container by its own tree.
    if (node.parent == nullptr)
        return {};

    auto& properties = node.component->getProperties();

    if (! refresh && properties.contains (pathProperty))
        return properties[pathProperty].toString();

    juce::StringArray names;

    // Climbs from the node, putting each name in front: "ok", then "buttons" before it, gives
    // "buttons/ok". The root's name is left out.
    for (auto* n = &node; n->parent != nullptr; n = n->parent)
        names.insert (0, n->name);

    const auto path = names.joinIntoString ("/");
    properties.set (pathProperty, path);
    return path;
}

juce::StringArray ComponentContainer::getChildNames (const juce::String& path) const
{
    auto* node = findNode (path);
    return node != nullptr ? node->getChildNames() : juce::StringArray();
}

void ComponentContainer::removeAllChildrenOf (Node& node, bool deleteComponents)
{
    // A copy of the names, because detach erases from the map while the loop below runs.
    const auto names = node.getChildNames();

    // Clears the positioners of all siblings before the first one is removed, so none is left that
    // could refer to a sibling already deleted.
    for (const auto& name : names)
        node.getChild (name)->component->setPositioner (nullptr);

    for (int i = names.size(); --i >= 0;)
    {
        auto* child = node.getChild (names[i]);

        // Descendants go first, since detach destroys the whole subtree of nodes and they could no
        // longer be found to be deleted.
        if (child->hasChildren())
            removeAllChildrenOf (*child, deleteComponents);

        auto* component = child->component;
        detach (*child);

        if (deleteComponents)
            delete component;
    }
}

void ComponentContainer::detach (Node& node)
{
    // The component may already have been taken out of its parent by other means.
    if (auto* parentComponent = node.component->getParentComponent())
        parentComponent->removeChildComponent (node.component);

    // Must come before the erase, which destroys the node and everything below it; the reference
    // is invalid afterwards.
    clearPaths (node);
    node.parent->children.erase (node.name);
}

void ComponentContainer::clearPaths (Node& node)
{
    node.component->getProperties().remove (pathProperty);

    // Descendants lose their paths too, because their nodes disappear along with this one.
    for (auto& [name, child] : node.children)
        clearPaths (*child);
}

} // namespace zt
