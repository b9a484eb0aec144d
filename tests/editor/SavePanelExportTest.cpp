// The save panel's export, end to end on a real editor: the panel's "Export .vorn..." button opens
// the patch chooser, a name is typed into the chooser's own file browser and Save is pressed; the
// written file then opens in another processor with the sound and the panel's name, category and
// notes. And a variation whose sound had to leave content out says so.
#include "tests/editor/EditorTestSupport.h"
#include "tests/engine/SetPlainParameter.h"

#include "library/PatchFiles.h"
#include "library/PresetIdentity.h"
#include "library/UserSavePanel.h"

namespace
{
using edittest::EditorTest;

template <typename Wanted>
Wanted* findChildOfType (juce::Component& parent, const std::function<bool (Wanted&)>& matches = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* wanted = dynamic_cast<Wanted*> (child); wanted != nullptr && (! matches || matches (*wanted)))
            return wanted;
        if (auto* deeper = findChildOfType<Wanted> (*child, matches))
            return deeper;
    }
    return nullptr;
}

// An editor at full size and an empty folder to export into. A platform dialog would be another
// program: only JUCE's own chooser can be driven here, so the tests skip where one is installed.
class SavePanelExportTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();

        if (juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "a platform file dialog is installed";

        exportFolder = folder->getFile().getChildFile ("exports");
        ASSERT_TRUE (exportFolder.createDirectory());
        openEditor().setSize (1380, 940);
    }

    juce::File exportFolder;
};

TEST_F (SavePanelExportTest, SavePanelExportWritesAPatchThatOpensWithThePanelsIdentity)
{
    auto& e = *editor;
    vorn::testing::setPlain (*processor, 0, 0.37f);
    e.tick();
    ASSERT_TRUE (e.page().presetSession().isEdited());

    guitest::widgetById<juce::Button> (e.page().header(), "savePatch").triggerClick();
    guitest::pumpMessages();
    ASSERT_NE (e.overlays().savePanel(), nullptr);
    auto& panel = *e.overlays().savePanel();
    ASSERT_TRUE (panel.isVisible());
    panel.nameEditor().setText ("Glass Keys", false);
    panel.categoryEditor().setText ("Keys", false);
    panel.notesEditor().setText ("soft\nattack", false);

    panel.exportButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_FALSE (panel.isVisible());

    auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);
    auto* browser = findChildOfType<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);
    ASSERT_TRUE (browser->isSaveMode());
    browser->setRoot (exportFolder);
    browser->setFileName ("glass");
    auto* save = findChildOfType<juce::TextButton> (*dialog, [] (juce::TextButton& b) { return b.getButtonText() == "Save"; });
    ASSERT_NE (save, nullptr);
    save->triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // Written with the patch extension; the editor reports it and takes the sound as saved.
    const auto written = exportFolder.getChildFile ("glass.vorn");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_EQ (e.page().footer().statusText(), "Patch saved with wavetables, LFOs and sequence.");
    EXPECT_FALSE (e.page().presetSession().isEdited());

    // Read back: the sound and the identity typed into the panel.
    VornProcessor reader;
    juce::Component readerEditor;
    const auto opened = completePatchChoice (reader, { &readerEditor, false, {} }, written);
    ASSERT_EQ (opened.outcome, PatchOutcome::opened);
    EXPECT_EQ (reader.rawParameters[0]->load(), processor->rawParameters[0]->load());
    EXPECT_FLOAT_EQ (reader.rawParameters[0]->load(), 0.37f);
    const auto& state = reader.parameters.state;
    EXPECT_EQ (state.getProperty ("userPresetName").toString(), "Glass Keys");
    EXPECT_EQ (state.getProperty ("userPresetCategory").toString(), "Keys");
    EXPECT_EQ (state.getProperty ("userPresetNotes").toString(), "soft\nattack");
}

// "Export .vorn..." suggests the sound's name for the file; the exported patch, opened again, comes
// back under the same title.
TEST_F (SavePanelExportTest, AnExportedPatchComesBackUnderItsTitle)
{
    auto& e = *editor;
    UserPresetInfo identity;
    identity.name = "My Bent Lead";
    identity.category = "Leads";
    setLivePresetIdentity (*processor, identity);
    e.tick();
    ASSERT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), "My Bent Lead");

    guitest::widgetById<juce::Button> (e.page().header(), "savePatch").triggerClick();
    guitest::pumpMessages();
    ASSERT_NE (e.overlays().savePanel(), nullptr);
    ASSERT_EQ (e.overlays().savePanel()->nameEditor().getText(), "My Bent Lead variation");
    e.overlays().savePanel()->exportButton().triggerClick();
    guitest::pumpMessages();

    // The chooser's own browser, as the user sees it: the sound's name is filled in.
    const auto chooseIn = [&] (const juce::String& button, const std::function<void (juce::FileBrowserComponent&)>& fill)
    {
        auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        auto* browser = findChildOfType<juce::FileBrowserComponent> (*dialog);
        ASSERT_NE (browser, nullptr);
        fill (*browser);
        auto* press = findChildOfType<juce::TextButton> (*dialog, [&] (juce::TextButton& b) { return b.getButtonText() == button; });
        ASSERT_NE (press, nullptr);
        press->triggerClick();
        guitest::pumpMessages();
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    };
    chooseIn ("Save", [&] (juce::FileBrowserComponent& browser)
    {
        EXPECT_EQ (browser.getSelectedFile (0).getFileName(), "My Bent Lead.vorn");
        browser.setRoot (exportFolder);
        EXPECT_EQ (browser.getSelectedFile (0).getFileName(), "My Bent Lead.vorn") << "the name stays in another folder";
    });
    const auto written = exportFolder.getChildFile ("My Bent Lead.vorn");
    ASSERT_TRUE (written.existsAsFile());

    // Another sound, then the patch opened again.
    identity.name = "Something else";
    setLivePresetIdentity (*processor, identity);
    e.tick();
    ASSERT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), "Something else");
    guitest::widgetById<juce::Button> (e.page().header(), "openPatch").triggerClick();
    guitest::pumpMessages();
    chooseIn ("Open", [&] (juce::FileBrowserComponent& browser)
    {
        browser.setRoot (exportFolder);
        browser.setFileName (written.getFileName());
    });
    EXPECT_EQ (e.page().footer().statusText(), "Patch loaded.");
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), "My Bent Lead");
}

TEST_F (EditorTest, SavingAVariationThatLeftContentOutSaysSo)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    // Data a restore brought along from another version, too large to be saved with the sound.
    processor->parameters.state.setProperty ("foreignText", juce::String::repeatedString ("x", 1700000), nullptr);

    guitest::widgetById<juce::Button> (e.page().header(), "savePatch").triggerClick();
    guitest::pumpMessages();
    ASSERT_NE (e.overlays().savePanel(), nullptr);
    e.overlays().savePanel()->nameEditor().setText ("Big", false);
    e.overlays().savePanel()->saveButton().triggerClick();
    // The save runs on the library's worker and reports back through the message queue.
    ASSERT_TRUE (guitest::pumpUntil ([&] { return ! e.overlays().savePanel()->isVisible(); }, 2500)) << e.overlays().savePanel()->errorLabel().getText();
    EXPECT_EQ (e.page().footer().statusText(), "Saved Big to User presets without unused data (2 MiB limit). Original retained.");
    const auto line = e.getLocalArea (&e.page().footer().statusLine(), e.page().footer().statusLine().getLocalBounds()).expanded (20, 6);
    guitest::saveScreenshot (guitest::paintToImage (e).getClippedImage (line), "status-variation-saved-without-unused-data");
}

} // namespace
