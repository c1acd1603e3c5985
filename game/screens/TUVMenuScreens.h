#pragma once
// The title screen, the level menu, its grid of level buttons and one level
// button.
//
// TUVFirstScreen: one button; a press asks for an interstitial and, when it
// has closed or none was ready, opens the level menu.
// TUVMainMenuScreen: the grid (TUVMenuView) and a back button to the title.
// Choosing a level of index 3 or more first asks for an interstitial once
// ShowAdsInter is set (the gameplay screen's and the lose popup's menu
// buttons set it).
// TUVMenuView: makes EndLevel copies of the level-button template once, laid
// out in rows of Columns cells inside its scroll content, and sets every
// button up from the stored progress at each showing.
// TUVLevelBtn: "UnlockLevel" + n, 0 locked (no handler), 1 unlocked,
// 2 completed, 3 next; each look is one of its four decorations.
#include <functional>
#include <vector>

#include "game/screens/TUVView.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
class Button;
}  // namespace ui
}  // namespace engine

class TUVFirstScreen : public TUVView {
    KES_VIEW_CLASS(TUVFirstScreen)
    engine::Handle<engine::ui::Button> MainMenuBtn;

    void Show() override;
    void Hide() override;
    void SetOnClickBtn();

private:
    void OpenMenu();
};

class TUVLevelBtn : public engine::Component {
public:
    bool isCheat = false;
    int Level = 0;
    engine::Handle<engine::ui::Label> LevelText;
    engine::ObjectRef Complete, UnLock, Next, Lock;
    engine::Handle<engine::ui::Button> Button;

    void SetUp(int value, std::function<void(int)> action);
};

class TUVMenuView : public engine::Component {
public:
    int StartLevel = 0;
    int EndLevel = 100;
    // The level-button template's resource name.
    std::string LevelBtn = "Views/Parts/LevelBtn";
    std::vector<engine::Handle<TUVLevelBtn>> TUVLevelBtnList;
    bool isSpawn = false;
    std::function<void(int)> OnLoadGame;

    // The grid (canvas pixels): buttons per row, a cell's size, the gap
    // between cells and around the grid.
    int Columns = 5;
    float CellWidth = 170.0f, CellHeight = 170.0f, Spacing = 30.0f;

    void SetUpView();
    void SpawnLevelBtn();
    void SetUpLevelBtn();
};

class TUVMainMenuScreen : public TUVView {
    KES_VIEW_CLASS(TUVMainMenuScreen)
    engine::Handle<TUVMenuView> menuView;
    engine::Handle<engine::ui::Button> BackBtn;
    bool ShowAdsInter = false;

    void Show() override;
    void Hide() override;
    void SetUpView();
    void SetUpOnclickBtn();
    void GoToLevel(int index);
};
