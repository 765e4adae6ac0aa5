"""Regenerates every generated asset: python3 assets/generator/make_all.py"""
import cat
import effects
import events
import flags
import tofu
import ui

if __name__ == "__main__":
    cat.build()
    tofu.build()
    effects.build()
    ui.build()
    events.build()
    flags.build()
