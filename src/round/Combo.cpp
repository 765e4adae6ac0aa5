/*
 * Writes the bonus into the label and switches the label off again.
 */
#include "round/Combo.h"

#include <string>

#include "engine/GameObject.h"
#include "round/TextLabel.h"

void Combo::Init(int combo) {
    if (comboText) comboText->text = "+" + std::to_string(combo);
}

void Combo::EndCombo() { gameObject().SetActive(false); }
