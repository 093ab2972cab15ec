/*
 * Shows a paged grid of picture files and reports one answer, a path or a cancel, through the
 * callbacks of the request that opened it. ShowGallery stores the request, makes the cells on
 * first use and fills the first page; from then on Update polls the background thumbnails, dropped
 * files and the back key. A tap, a drop, a cancel, a newer request and destruction all end in
 * Answer, which clears the request before it calls back. waiting_ marks a request still owed its
 * answer. The cells are kept from one request to the next, the thumbnails are not.
 */
#include "ranking/gallery_browser_panel.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/components/asset_traits.h"
#include "platform/components/engine_services.h"
#include "platform/core/class_builder.h"
#include "platform/core/input.h"
#include "platform/core/wiring_log.h"
#include "platform/core/world.h"
#include "platform/image/image_codec.h"
#include "platform/image/image_transform.h"
#include "platform/log/log.h"
#include "platform/services/gallery_browser.h"
#include "platform/services/services.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace pp {
namespace {

// A picture file made small enough for a cell, keeping its shape; nullptr when it cannot be
// read (logged). Runs on the picture thread.
TexturePtr Thumbnail(const std::filesystem::path& file, int side) {
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  // The size is checked before decoding, so an oversized file is never decoded; ec is set when the
  // size itself cannot be had.
  if (ec || bytes > kMaxPickedPictureBytes) {
    Log("gallery: no thumbnail of " + file.string() + (ec ? ": " + ec.message() : ": too large"));
    return nullptr;
  }
  TexturePtr picture = DecodeImageFile(file);
  if (!picture) return nullptr;
  const int w = picture->width(), h = picture->height();
  if (w <= side && h <= side) return picture;
  // The longer side becomes `side` and the other follows in proportion: 1600x900 at 160 gives
  // 160x90. For 4000x10 the division gives 0, which max raises to 1.
  const int tw = w >= h ? side : std::max(1, w * side / h);
  const int th = w >= h ? std::max(1, h * side / w) : side;
  return ResizeBilinear(*picture, tw, th);
}

}  // namespace

PP_DEFINE_COMPONENT(GalleryBrowserPanel)

void GalleryBrowserPanel::Describe(ClassBuilder<GalleryBrowserPanel>& c) {
  c.Field("panel", &GalleryBrowserPanel::panel);
  c.Field("grid", &GalleryBrowserPanel::grid).Required();
  c.Field("cellTemplate", &GalleryBrowserPanel::cellTemplate).Required();
  c.Field("pageText", &GalleryBrowserPanel::pageText);
  c.Field("emptyNote", &GalleryBrowserPanel::emptyNote);
  c.Field("butPrev", &GalleryBrowserPanel::butPrev);
  c.Field("butNext", &GalleryBrowserPanel::butNext);
  c.Field("cellsPerPage", &GalleryBrowserPanel::cellsPerPage);
  c.Field("placeholder", &GalleryBrowserPanel::placeholder);
  c.Field("thumbnailSide", &GalleryBrowserPanel::thumbnailSide);
  c.Op("PickCell", &GalleryBrowserPanel::PickCell);
  c.Op("ButtonCancelClick", &GalleryBrowserPanel::ButtonCancelClick);
  c.Op("ButtonPrevClick", &GalleryBrowserPanel::ButtonPrevClick);
  c.Op("ButtonNextClick", &GalleryBrowserPanel::ButtonNextClick);
  c.Op("isOpen", &GalleryBrowserPanel::isOpen);
}

void GalleryBrowserPanel::Awake() {
  if (IGalleryPicker* picker = OutsideService(&Services::gallery)) picker->SetBrowser(this);
}

void GalleryBrowserPanel::OnDestroy() {
  // A request still waiting is cancelled first, so its asker is not left without an answer; then
  // the picker lets go of this object.
  if (waiting_) Answer(nullptr);
  if (IGalleryPicker* picker = OutsideService(&Services::gallery)) picker->SetBrowser(nullptr);
}

bool GalleryBrowserPanel::isOpen() const {
  // A waiting request alone is not enough: a panel hidden by a parent counts as closed, and taps,
  // drops and keys are then ignored.
  return waiting_ && panel && panel->activeInHierarchy();
}

bool GalleryBrowserPanel::AnyOpen() {
  World* world = World::current();
  auto* browser = world ? world->FindObjectOfType<GalleryBrowserPanel>() : nullptr;
  return browser && browser->isOpen();
}

void GalleryBrowserPanel::ShowGallery(GalleryBrowseRequest request) {
  if (waiting_) Answer(nullptr);  // a new browse replaces one left open
  request_ = std::move(request);
  waiting_ = true;
  page_ = 0;
  // With no panel the player could neither pick nor cancel, so the request is cancelled at once.
  if (!panel) {
    LogMissing(*this, "panel (the gallery shown while browsing)");
    return Answer(nullptr);
  }
  MakeCells();
  SetActive(panel.get(), true);
  ShowPage();
}

int GalleryBrowserPanel::pageCount() const {
  // Rounds up: 10 files at 9 a page give (10 + 8) / 9 = 2 pages, and no files still give 1. The
  // lower bound on `per` prevents a division by zero.
  const int per = std::max(1, cellsPerPage);
  return std::max(1, (static_cast<int>(request_.files.size()) + per - 1) / per);
}

void GalleryBrowserPanel::MakeCells() {
  // Cells are made once and reused, so cellsPerPage has to keep its value after the first opening:
  // the page arithmetic reads it afresh, the number of cells does not follow.
  if (!cells_.empty()) return;
  GameObject* cells = Required(*this, grid.get(), "grid (the holder of the cells)");
  if (!Required(*this, cellTemplate.get(), "cellTemplate (the gallery's cell)") || !cells) return;
  GameObject& original = *cellTemplate->gameObject();
  for (int i = 0; i < std::max(1, cellsPerPage); ++i) {
    GameObject* cell = world()->Instantiate(original, cells);
    cell->GetComponent<GalleryCell>()->index = i;
    cells_.emplace_back(cell);
  }
  // The template is hidden only after the copying; ShowPage then decides for each copy whether it
  // is seen.
  original.SetActive(false);
}

void GalleryBrowserPanel::ShowPage() {
  const int per = std::max(1, cellsPerPage);
  const size_t from = static_cast<size_t>(page_) * static_cast<size_t>(per);
  for (size_t i = 0; i < cells_.size(); ++i) {
    GameObject* cell = cells_[i].get();
    if (!cell) continue;
    // With 9 cells a page, cell 0 of the second page (page_ 1) stands for file 9. Cells past the
    // last file are hidden.
    const size_t file = from + i;
    const bool used = file < request_.files.size();
    SetActive(cell, used);
    if (!used) continue;
    const GalleryCell& shown = *cell->GetComponent<GalleryCell>();
    if (Text* label = Required(shown, shown.nameLabel.get(), "nameLabel (the file's name)"))
      label->SetText(request_.files[file].filename().string());
  }
  SetActive(emptyNote.get(), request_.files.empty());
  SetActive(butPrev.get(), page_ > 0);
  SetActive(butNext.get(), page_ + 1 < pageCount());
  if (pageText)
    pageText->SetText(request_.files.empty() ? std::string()
                                             : "Page " + std::to_string(page_ + 1) + " of " +
                                                   std::to_string(pageCount()));
  RefreshThumbnails();
}

void GalleryBrowserPanel::RefreshThumbnails() {
  // A file on the page is in one of three states: finished (thumbnails_), being made (making_) or
  // not begun. Only files of the current page are begun or collected, so a job left behind by
  // turning the page waits in making_ until its page is shown again.
  const int per = std::max(1, cellsPerPage);
  const size_t from = static_cast<size_t>(page_) * static_cast<size_t>(per);
  for (size_t i = 0; i < cells_.size(); ++i) {
    const size_t file = from + i;
    GameObject* cell = cells_[i].get();
    if (!cell || file >= request_.files.size()) continue;
    const std::filesystem::path& path = request_.files[file];
    const std::string key = path.string();
    SpritePtr shown = placeholder;
    if (auto t = thumbnails_.find(key); t != thumbnails_.end()) {
      // A null entry records a picture that could not be made: the placeholder stays and the file
      // is not tried again in every frame.
      if (t->second) shown = t->second;
    } else if (auto m = making_.find(key); m == making_.end()) {
      // The side is copied into a local so that the job, which runs on the picture thread, holds
      // no pointer to this panel.
      const int side = thumbnailSide;
      making_[key] = MakePictureInBackground([path, side] { return Thumbnail(path, side); });
    } else if (m->second->done()) {
      TexturePtr picture = m->second->result();
      making_.erase(m);
      SpritePtr sprite = picture
                             ? Sprite::Create(picture, {0, 0, picture->width(), picture->height()},
                                              Vec2{0.5f, 0.5f})
                             : nullptr;
      thumbnails_[key] = sprite;
      if (sprite) shown = sprite;
    }
    // This runs every frame while the gallery is open, so the sprite is set only when it changes.
    if (auto* picture = cell->GetComponent<Image>(); picture && picture->sprite != shown)
      picture->SetSprite(shown);
  }
}

void GalleryBrowserPanel::Update() {
  if (!isOpen()) return;
  RefreshThumbnails();
  const InputFrame& in = Input::frame();
  // Of several files dropped together only the first is taken. Answer closes the gallery, so the
  // key check below is skipped.
  if (!in.droppedFiles.empty()) {
    const std::filesystem::path dropped = in.droppedFiles.front();
    return Answer(&dropped);
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    // The key is consumed before closing: afterwards AnyOpen is false, and LeadBoard could no
    // longer tell that this press belonged to the gallery.
    Input::ConsumeBackKey();
    ButtonCancelClick();
  }
}

void GalleryBrowserPanel::PickCell(int cell) {
  if (!isOpen()) return;
  // Cell 3 on the second page of 9 is 1 * 9 + 3, file 12. An index outside the page's files is
  // ignored.
  const long long file = static_cast<long long>(page_) * std::max(1, cellsPerPage) + cell;
  if (cell < 0 || file >= static_cast<long long>(request_.files.size())) return;
  // Copied, because Answer moves request_ away before it hands the path on.
  const std::filesystem::path picked = request_.files[static_cast<size_t>(file)];
  Answer(&picked);
}

void GalleryBrowserPanel::ButtonCancelClick() {
  if (isOpen()) Answer(nullptr);
}

void GalleryBrowserPanel::ButtonPrevClick() {
  if (!isOpen() || page_ == 0) return;
  --page_;
  ShowPage();
}

void GalleryBrowserPanel::ButtonNextClick() {
  if (!isOpen() || page_ + 1 >= pageCount()) return;
  ++page_;
  ShowPage();
}

void GalleryBrowserPanel::Answer(const std::filesystem::path* picked) {
  SetActive(panel.get(), false);
  if (!waiting_) return;
  waiting_ = false;
  // The request is taken out and waiting_ cleared before either callback runs, so a callback may
  // open a new gallery at once without this call wiping it.
  GalleryBrowseRequest request = std::move(request_);
  request_ = {};
  thumbnails_.clear();
  making_.clear();
  if (picked && request.pick)
    request.pick(*picked);
  else if (!picked && request.cancel)
    request.cancel();
}

PP_DEFINE_COMPONENT(GalleryCell)

void GalleryCell::Describe(ClassBuilder<GalleryCell>& c) {
  c.Field("index", &GalleryCell::index);
  c.Field("nameLabel", &GalleryCell::nameLabel).Required();
  c.Op("Pick", &GalleryCell::Pick);
}

void GalleryCell::Pick() {
  // A cell knows only its place on the page; the panel turns that into a file, so the cells need
  // no change when the page turns.
  World* w = world();
  auto* browser = w ? w->FindObjectOfType<GalleryBrowserPanel>() : nullptr;
  if (!browser) return LogMissing(*this, "the GalleryBrowserPanel of the scene");
  browser->PickCell(index);
}

}  // namespace pp
