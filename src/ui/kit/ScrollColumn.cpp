/*
 * Turns a view object into a masked scroll area that moves vertically, with a "Rows" child as its
 * content; the column variant then adds a vertical layout to that child.
 */
#include "ui/kit/ScrollColumn.h"

#include "engine/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace kit {

ScrollColumn MakeScrollContent(GameObject& view) {
    view.AddComponent<ui::RectMask2D>();
    ScrollColumn column;
    column.scroll = view.AddComponent<ui::ScrollRect>();
    column.scroll->horizontal = false;

    auto& rows = ui::RectTransform::Create("Rows", &view);
    // Stretched across the view's top edge and pivoted there, with a zero size delta, so the width
    // follows the view and a growing height extends downwards.
    rows.SetAnchors({0, 1}, {1, 1});
    rows.SetPivot({0.5f, 1});
    rows.SetSizeDelta({0, 0});
    rows.gameObject().AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::FitMode::PreferredSize;
    column.scroll->SetContent(&rows);
    column.rows = &rows.gameObject();
    return column;
}

ScrollColumn MakeScrollColumn(GameObject& view, float spacing, ui::Padding padding) {
    ScrollColumn column = MakeScrollContent(view);
    auto* layout = column.rows->AddComponent<ui::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->padding = padding;
    layout->childAlignment = ui::TextAnchor::UpperCenter;
    return column;
}

}  // namespace kit
