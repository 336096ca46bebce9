#include "framework_ui/PreferencesComboBoxCarer.h"
#include "framework_ui/PreferencesSwitchCarer.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int zoom = 0x2000001;

    struct PreferencesComboBoxCarer : ::testing::Test
    {
        PreferencesComboBoxCarer()
        {
            // The ids 100, 150 and 200 can't be mistaken for the indices 0 to 2, so a carer that
            // stored the wrong one would fail.
            set.add (zoom, "userScalePercent", 0, false);
            comboBox.addItem ("100 %", 100);
            comboBox.addItem ("150 %", 150);
            comboBox.addItem ("200 %", 200);
        }

        zt::PreferencesSet set;
        juce::ComboBox comboBox;
    };
}

// The preference holds the index by default: 0 for the first item.
TEST_F (PreferencesComboBoxCarer, StoresAndShowsTheSelectedIndex)
{
    zt::PreferencesSet::ComboBoxCarer carer (set, zoom, &comboBox);
    EXPECT_EQ (comboBox.getSelectedId(), 0); // nothing shown before refresh

    carer.refresh();
    EXPECT_EQ (comboBox.getSelectedItemIndex(), 0);

    comboBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_TRUE (set.get (zoom).equalsWithSameType (2));

    set.set (zoom, 1, -1, true);
    EXPECT_EQ (comboBox.getSelectedItemIndex(), 1);
}

TEST_F (PreferencesComboBoxCarer, StoresAndShowsTheItemIdWhenAsked)
{
    set.set (zoom, 150, -1, false);
    zt::PreferencesSet::ComboBoxCarer carer (set, zoom, &comboBox);
    // The mode is set before refresh(), as 150 would otherwise be taken for an index, and the box
    // has only three items.
    carer.setUseItemIds (true);
    carer.refresh();
    EXPECT_EQ (comboBox.getSelectedId(), 150);

    comboBox.setSelectedId (200, juce::sendNotificationSync);
    EXPECT_TRUE (set.get (zoom).equalsWithSameType (200));

    set.set (zoom, 100, -1, true);
    EXPECT_EQ (comboBox.getSelectedId(), 100);
}

// Showing a value does not echo it back as a change, and a destroyed carer
// no longer listens to either side.
TEST_F (PreferencesComboBoxCarer, ShowingDoesNotEchoAndDestructionDetaches)
{
    int changes = 0;
    zt::PreferencesSet::LambdaPreferenceCarer counter (set, zoom, [&changes] { ++changes; });

    {
        zt::PreferencesSet::ComboBoxCarer carer (set, zoom, &comboBox);
        set.set (zoom, 2, -1, true);
        EXPECT_EQ (comboBox.getSelectedItemIndex(), 2);
        // The counter sees the one change made by the test; a value written back by the carer as a
        // further change would raise it to 2.
        EXPECT_EQ (changes, 1);
    }

    comboBox.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_TRUE (set.get (zoom).equalsWithSameType (2));

    set.set (zoom, 1, -1, true);
    EXPECT_EQ (comboBox.getSelectedItemIndex(), 0);
}

// A choice made on a widget is in "preferences.xml" as soon as it is made,
// for the combo box and the switch alike: a program that ends without its
// shutdown keeps it.
TEST_F (PreferencesComboBoxCarer, WidgetChangesReachTheFileAtOnce)
{
    constexpr int tooltips = 0x1000003;
    const juce::TemporaryFile scratch (".xml");
    const auto file = scratch.getFile();
    set.add (tooltips, "showTooltips", true, false);
    set.setStorageFile (file);
    set.save();

    juce::ToggleButton button;
    zt::PreferencesSet::ComboBoxCarer comboCarer (set, zoom, &comboBox);
    zt::PreferencesSet::SwitchCarer switchCarer (set, tooltips, &button);
    comboCarer.setUseItemIds (true);
    comboCarer.refresh();
    switchCarer.refresh();

    const auto stored = [&file] (const juce::String& key)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return juce::PropertiesFile (file, options).getValue (key);
    };

    comboBox.setSelectedId (150, juce::sendNotificationSync);
    EXPECT_EQ (stored ("userScalePercent"), "150");

    button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (stored ("showTooltips"), "false");
}
