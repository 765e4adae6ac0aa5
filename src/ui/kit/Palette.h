#pragma once
#include "engine/Math.h"

// The palette: soft pastels on a warm cream, text in a deep plum that reads on all of them.
namespace kit {

inline constexpr unsigned kInk = 0x6b4a5e;        // body text
inline constexpr unsigned kInkSoft = 0x7a6a72;    // secondary text
inline constexpr unsigned kInkFaint = 0x8d5f77;   // small captions over white
inline constexpr unsigned kCream = 0xfff8f0;      // outlines of captions, card insides
inline constexpr unsigned kPink = 0xff8fab;
inline constexpr unsigned kPinkDeep = 0xd9607f;   // headline outlines
inline constexpr unsigned kPinkPale = 0xffc4d4;   // rings and frames
inline constexpr unsigned kMint = 0x8ddbb4;
inline constexpr unsigned kMintDeep = 0x4f9f7c;
inline constexpr unsigned kLilac = 0xa78bdb;
inline constexpr unsigned kLilacDeep = 0x8a6cc4;
inline constexpr unsigned kLilacPale = 0xb9a3e3;
inline constexpr unsigned kGoldDeep = 0xb86e00;   // outline of gold headlines: 3:1 under white type
inline constexpr unsigned kGlow = 0xfff1c7;       // the soft glow behind a prize
inline constexpr unsigned kDim = 0x3a2433;        // the veil behind popups
inline constexpr unsigned kNotice = 0x5b4a63;     // short notices
inline constexpr unsigned kGreyText = 0x7a6a72;   // text on grey buttons
inline constexpr unsigned kWarningText = 0xb8466a; // a gentle "not like that" on cream
// Text colours that read at 4.5:1 or better on the cream, white and lilac pills they sit on.
inline constexpr unsigned kGoldText = 0x8f5e00;
inline constexpr unsigned kLilacText = 0x6a4aa8;
inline constexpr unsigned kLilacSoftText = 0x7a5cb8;
inline constexpr unsigned kMintText = 0x2f7a58;
inline constexpr unsigned kPinkText = 0xb03c62;     // scores and numbers on white and pale pink
inline constexpr unsigned kClassicPill = 0xc2456a;  // pills white type reads on
inline constexpr unsigned kGravityPill = 0x7355b0;

// Anchors of the 1080x1920 reference canvas.
inline const engine::Vec2 kTop{0.5f, 1};
inline const engine::Vec2 kBottom{0.5f, 0};
inline const engine::Vec2 kCentre{0.5f, 0.5f};
inline const engine::Vec2 kTopLeft{0, 1};
inline const engine::Vec2 kTopRight{1, 1};
inline const engine::Vec2 kLeft{0, 0.5f};
inline const engine::Vec2 kRight{1, 0.5f};

}  // namespace kit
