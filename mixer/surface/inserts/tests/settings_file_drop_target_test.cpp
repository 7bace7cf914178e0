// CSettingsFileDropTarget: one file dragged from the file manager reaches
// the editor view; two or more files, the right button, a long path and a
// refused load do nothing and answer "none".
#include "mixer/surface/inserts/tests/inserts_fixture.h"

#include "mixer/surface/inserts/settings_file_drop_target.h"

#include "platform/afx/ole_dropped_files.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell_testing.h"

namespace inserts_tests {
namespace {

class CLoadRecorder : public ISettingsFileDropView {
  public:
    BOOL LoadDroppedFile(const char* path) override
    {
        loaded.emplace_back(path);
        return refuse ? FALSE : TRUE;
    }
    std::vector<std::string> loaded;
    bool refuse = false;
};

class SettingsFileDropTargetTest : public InsertsTest {
  protected:
    void SetUp() override
    {
        InsertsTest::SetUp();
        ASSERT_TRUE(target_.Register(&window_));
        target_.SetView(&view_);
    }
    void TearDown() override
    {
        target_.Revoke();
        InsertsTest::TearDown();
    }
    // The file manager drops the files on the view with the left button held.
    bool DropFiles(const std::vector<std::string>& paths)
    {
        win_input::MoveMouse(POINT{150, 150});
        win_input::PressButton(win_input::Button::Left);
        Pump();
        const bool dropped = win_shell::DropFiles(POINT{150, 150}, paths);
        win_input::ReleaseButton(win_input::Button::Left);
        Pump();
        return dropped;
    }

    CSettingsFileDropTarget target_;
    CLoadRecorder view_;
};

TEST_F(SettingsFileDropTargetTest, OneDroppedFileIsLoadedByTheView)
{
    EXPECT_TRUE(DropFiles({"/home/user/Hall.FXS"}));
    EXPECT_EQ(view_.loaded, std::vector<std::string>{"/home/user/Hall.FXS"});
}

TEST_F(SettingsFileDropTargetTest, TwoOrMoreFilesLoadNothingAndAnswerNone)
{
    EXPECT_FALSE(DropFiles({"/a/One.FXS", "/a/Two.FXS"}));
    EXPECT_FALSE(DropFiles({"/a/One.FXS", "/a/Two.FXS", "/a/Three.FXS"}));
    EXPECT_TRUE(view_.loaded.empty());
}

TEST_F(SettingsFileDropTargetTest, ARefusedLoadOrAPathTooLongAnswersNone)
{
    view_.refuse = true;
    EXPECT_FALSE(DropFiles({"/a/Broken.FXS"}));
    EXPECT_EQ(view_.loaded, std::vector<std::string>{"/a/Broken.FXS"});
    view_.refuse = false;
    view_.loaded.clear();
    EXPECT_FALSE(DropFiles({"/" + std::string(258, 'p') + ".FXS"}));
    EXPECT_TRUE(DropFiles({"/" + std::string(258, 'p')})); // 259 bytes and the terminator fit
    EXPECT_EQ(view_.loaded.size(), 1u);
}

TEST_F(SettingsFileDropTargetTest, TheCursorShowsCopyWithTheLeftButtonAndNoDropWithTheRight)
{
    COleDataSource two;
    HGLOBAL none = GlobalAlloc(GHND, 0);
    two.CacheGlobalData(CF_TEXT, none);
    COleDataObject data;
    data.Attach(two.GetIDataObject(FALSE));
    EXPECT_EQ(CountDroppedFiles(&data), 0u);
    EXPECT_EQ(CountDroppedFiles(nullptr), 0u);
    // No file list: nothing on entry; the left button moving over the view still shows copy.
    EXPECT_EQ(target_.OnDragEnter(&window_, &data, MK_LBUTTON, POINT{}), DROPEFFECT_NONE);
    EXPECT_EQ(target_.OnDragOver(&window_, &data, MK_LBUTTON, POINT{}), DROPEFFECT_COPY);
    EXPECT_EQ(target_.OnDragOver(&window_, &data, MK_RBUTTON, POINT{}), DROPEFFECT_NONE);
    EXPECT_EQ(target_.OnDragOver(&window_, &data, 0, POINT{}), DROPEFFECT_NONE);
    EXPECT_EQ(target_.OnDragOver(&window_, &data, MK_LBUTTON, POINT{}), DROPEFFECT_COPY);
    EXPECT_EQ(target_.OnDropEx(&window_, &data, DROPEFFECT_COPY, DROPEFFECT_COPY, POINT{}), DROPEFFECT_NONE);
    EXPECT_TRUE(view_.loaded.empty());
}

} // namespace
} // namespace inserts_tests
