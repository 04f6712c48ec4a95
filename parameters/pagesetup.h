#pragma once
// Which pages, frames and pictures of the parameter pages the model choice uses. The page
// set-up and the choice handlers show and enable controls by these rules and the field map.

#include "pagefields.h"

#include <vector>

/// @brief A frame, picture or control of a page that is shown only for some model variants.
struct PageFrame {
    QString Name;
    int Page = 0;
    Switch By = Switch::None;  // the choice whose handler shows or hides it
    RecordTest ShownWhen;
};

/// The variant frames and pictures of the pages.
const std::vector<PageFrame>& PageFrames();

/// Page `page` (0..9) belongs to the model: the tab is enabled and its values count.
bool PageInUse(int page, const PageRecords& records);
/// Sub-page `sub` (0..2) of the metabolite page is in use: permeation always, the
/// pharmacokinetics in vivo, the binding with skin binding.
bool MetaboliteSubPageInUse(int sub, const PageRecords& records);

/// Field `field` shows a value of the case for the model of `records`: its page and sub-page are
/// in use, its frame is shown, the store reads it and its control is enabled. A unit list is in
/// use with the boxes it governs.
bool FieldInUse(const PageField& field, const PageRecords& records);

/// The Cs box is marked: constant delivery whose surface concentration follows a profile.
bool SurfaceConcMarked(const PageRecords& records);
/// The profile of the surface concentration can be edited: constant delivery only.
bool SurfaceConcProfileAvailable(const PageRecords& records);
