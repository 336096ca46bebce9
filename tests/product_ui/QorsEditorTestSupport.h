#pragma once

// The family editor on the real product core, through a small concrete
// editor whose scribble archive the test writes itself: tape images of known
// sizes and a note typeface copied from the resources' own face.
#include "engine/product/QorsResources.h"
#include "engine/product/QorsSetup.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"
#include "framework/resources/StuffRepository.h"
#include "framework_ui/Box.h"
#include "product_ui/QorsEditor.h"
#include "product_ui/QorsModalResponder.h"
#include "product_ui/QorsScribbleComponent.h"
#include "tests/engine/product/CoreTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <functional>
#include <memory>
#include <vector>

namespace qs::test
{
/** Natural tape sizes of the test archive: start, middle and end widths and the height. */
constexpr int tapeStartWidth = 10, tapeMidWidth = 8, tapeEndWidth = 6, tapeHeight = 20;

inline juce::MemoryBlock pngOfSize (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    return png.getMemoryBlock();
}

/** The printable ASCII glyphs of a face, in the serialised form the archives hold. */
inline juce::MemoryBlock serialisedTypeface (const juce::Typeface& source)
{
    juce::CustomTypeface copy;
    copy.setCharacteristics ("Marker Felt Thin", source.getAscent(), false, false, ' ');
    copy.addGlyphsFromOtherTypeface (const_cast<juce::Typeface&> (source), ' ', 95);
    juce::MemoryOutputStream out;
    copy.writeToStream (out);
    return out.getMemoryBlock();
}

/** Writes a scribble archive; either part can be left out. */
inline juce::File writeScribbleBox (const juce::File& file, bool withTape, bool withTypeface)
{
    juce::ZipFile::Builder builder;
    const auto add = [&builder] (const juce::MemoryBlock& data, const juce::String& name)
    {
        builder.addEntry (new juce::MemoryInputStream (data, true), 9, name, juce::Time (2020, 0, 1, 0, 0));
    };

    if (withTape)
    {
        add (pngOfSize (juce::Colours::red, tapeStartWidth, tapeHeight), "tape_start@1x.png");
        add (pngOfSize (juce::Colours::green, tapeMidWidth, tapeHeight), "tape_mid@1x.png");
        add (pngOfSize (juce::Colours::blue, tapeEndWidth, tapeHeight), "tape_end@1x.png");
    }

    if (withTypeface)
    {
        auto* repository = zt::PluginResources::getInstance()->getStuffRepository();
        auto face = repository->getTypeface ("Myriad Pro Regular");
        add (serialisedTypeface (*face), "Marker Felt Thin.typeface");
    }

    file.deleteFile();
    juce::FileOutputStream out (file);
    builder.writeToStream (out, nullptr);
    return file;
}

/** The smallest concrete family editor: the test's archive, a settable content
    area and an optional preferences window child. */
class TestEditor : public QorsEditor
{
public:
    TestEditor (QorsCore* coreToFollow, zt::box::Box* scribbleBox, const Options& editorOptions = {})
        : QorsEditor (coreToFollow, editorOptions), box (scribbleBox)
    {
        setSize (930, 600);
    }

    zt::box::Box* getScribbleBox() override { return box; }

    juce::Rectangle<int> getContentArea() override
    {
        return contentArea.isEmpty() ? QorsEditor::getContentArea() : contentArea;
    }

    PreferencesWindow* getPreferencesWindow() override { return preferencesWindow; }

    void contentStarted() override
    {
        QorsEditor::contentStarted();
        started = true;
    }

    zt::box::Box* box;
    juce::Rectangle<int> contentArea;
    PreferencesWindow* preferencesWindow = nullptr;
    bool started = false;
};

/** One note of a state document. */
struct Note
{
    int id;
    juce::String text;
    int x, y;
    float height;
};

/** Answers menus and alert windows without showing them, recording what it was asked. */
class ScriptedResponder : public QorsModalResponder
{
public:
    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        ++menusShown;
        shownMenu = menu;

        if (duringMenu != nullptr)
            duringMenu();

        return menuAnswer;
    }

    int runAlertWindow (juce::AlertWindow& window) override
    {
        alertTitles.add (window.getName());

        if (duringAlert != nullptr)
            duringAlert();

        return alertAnswer;
    }

    int menuAnswer = 0, alertAnswer = 0, menusShown = 0;
    std::function<void()> duringMenu, duringAlert;
    juce::PopupMenu shownMenu;
    juce::StringArray alertTitles;
};

/** Types the text and then Return through the window of the field as the
    keyboard does, to whatever has the focus there: a user who types into a
    dialog without clicking it first. False, before Return, when the field
    lost the focus on the way: other test processes share the display, and
    a window of theirs may take the focus. */
inline bool typeIntoWindowOf (juce::TextEditor& field, const juce::String& text)
{
    auto* peer = field.getPeer();

    if (peer == nullptr)
        return false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        peer->handleKeyPress (juce::KeyPress ((int) c, {}, c));
    }

    if (! field.hasKeyboardFocus (false) || field.getText() != text)
        return false;

    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    return true;
}

/** Once the field has the focus by itself, types the text into its window;
    when another process's window took the focus meanwhile, takes it back
    and types again. False when the field never had the focus. */
inline bool typeOnceFocused (juce::TextEditor& field, const juce::String& text)
{
    if (! runMessageLoopUntil ([&field] { return field.hasKeyboardFocus (false); }, 5000))
        return false;

    // The messages of the dialog's opening arrive first, as they do long before anyone types.
    runMessageLoopFor (100);

    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (typeIntoWindowOf (field, text))
            return true;

        field.grabKeyboardFocus();
        field.selectAll();
        runMessageLoopUntil ([&field] { return field.hasKeyboardFocus (false); }, 5000);
    }

    return false;
}

/** A started product core, a test scribble archive and an editor on both. */
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
        box = std::make_unique<zt::box::Box> (writeScribbleBox (boxFolder.getChildFile ("scribble.box"), withTape, withTypeface));
    }

    void TearDown() override
    {
        editor.reset();
        box.reset();
        core.reset();
    }

    /** Builds the editor and runs the message loop until its content started. */
    TestEditor& startEditor (const QorsEditor::Options& options = {})
    {
        editor = std::make_unique<TestEditor> (core.get(), box.get(), options);
        EXPECT_TRUE (runMessageLoopUntil ([this] { return editor->started; }));
        return *editor;
    }

    zt::PreferencesSet& preferences() { return *zt::PluginResources::getInstance()->getPreferences(); }
    void setPreference (int id, const juce::var& value) { preferences().set (id, value, -1, true); }

    /** Loads a state whose notes are exactly these, in this order. */
    void loadNotes (const std::vector<Note>& notes)
    {
        auto document = core->createStateXml (zt::PluginCore::presetStateMode);
        auto* scribbles = findScribbles (*document);
        ASSERT_NE (scribbles, nullptr);
        scribbles->deleteAllChildElements();

        for (const auto& note : notes)
        {
            auto* element = scribbles->createNewChildElement ("scribble");
            element->setAttribute ("id", note.id);
            element->setAttribute ("text", note.text);
            element->setAttribute ("x", note.x);
            element->setAttribute ("y", note.y);
            element->setAttribute ("height", note.height);
        }

        ASSERT_EQ (core->loadStateXml (*document, zt::PluginCore::presetStateMode), juce::String());
    }

    static juce::XmlElement* findScribbles (juce::XmlElement& element)
    {
        if (element.hasTagName ("scribbles"))
            return &element;

        for (auto* child : element.getChildIterator())
            if (auto* found = findScribbles (*child))
                return found;

        return nullptr;
    }

    const QorsSetup::Scribble* record (int id) { return core->getCurrentQorsSetup()->findScribble (id); }
    QorsScribbleComponent* note (int id) { return editor->getScribbleComponent (id); }

    bool withTape = true, withTypeface = true;
    ProductFolders folders;
    TemporaryFolder boxFolder { "qs_scribble_box" };
    std::unique_ptr<Core> core;
    std::unique_ptr<zt::box::Box> box;
    std::unique_ptr<TestEditor> editor;
};
} // namespace qs::test
