/*
 * Copies the source's fill amount to the image at every late update, once both exist.
 */
#include "ui/FillImageView.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "round/FillImage.h"

void FillImageView::Start() {
    if (!image) image = GetComponent<engine::ui::Image>();
}

void FillImageView::LateUpdate() {
    if (source && image) image->SetFillAmount(source->fillAmount);
}
