#pragma once
// The desktop picker's on-screen gallery: a page of the picture files it found, with
// thumbnails made off the frame. A tap on a cell picks its file, a file dropped onto the window
// while the gallery is open is picked too, and Cancel or the back key cancels. Its object stays
// active so it can attach to the picker; `panel` is what shows while browsing.
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/image/background_picture.h"
#include "platform/image/sprite.h"
#include "platform/services/gallery_browser.h"

namespace pp {

class Text;

// A cell of the gallery: picks the file shown on it.
class GalleryCell : public Component {
  PP_COMPONENT(GalleryCell)
 public:
  int index = 0;        // position on the page
  Ref<Text> nameLabel;  // the file's name
  void Pick();
};

class GalleryBrowserPanel : public Component, public IGalleryBrowser {
  PP_COMPONENT(GalleryBrowserPanel)
 public:
  Ref<GameObject> panel;
  Ref<GameObject> grid;  // holds the cells
  // The cell copied for each place of a page (then hidden): its Image shows the thumbnail.
  Ref<GalleryCell> cellTemplate;
  Ref<Text> pageText;
  Ref<GameObject> emptyNote;  // shown when no file was found
  Ref<GameObject> butPrev;
  Ref<GameObject> butNext;
  int cellsPerPage = 9;
  SpritePtr placeholder;  // a cell's picture until its thumbnail is ready
  int thumbnailSide = 160;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void ShowGallery(GalleryBrowseRequest request) override;
  void PickCell(int cell);
  void ButtonCancelClick();
  void ButtonPrevClick();
  void ButtonNextClick();
  bool isOpen() const;
  // Whether a gallery is open in the current world.
  static bool AnyOpen();

 private:
  void MakeCells();
  void ShowPage();
  void RefreshThumbnails();
  // Hides the gallery and hands the answer over, at most once per request.
  void Answer(const std::filesystem::path* picked);
  int pageCount() const;

  GalleryBrowseRequest request_;
  bool waiting_ = false;  // request_ has not been answered yet
  int page_ = 0;
  std::vector<Ref<GameObject>> cells_;
  std::map<std::string, SpritePtr> thumbnails_;
  std::map<std::string, BackgroundPicturePtr> making_;
};

}  // namespace pp
