#pragma once
// The UI module: screen-space canvases of anchored rectangles with images, texts and interactive
// elements, pointer events with multi-touch and drag, and an immediate-mode Gui for screens drawn
// by code. Layout and events run headless exactly as on screen; drawing is the renderer's, from
// the draw lists this module records.
//
//   Canvas          root of a UI, scaled from its reference resolution to the Screen
//   RectTransform   anchors, pivot, anchored position and size; screen rectangles
//   Image, RawImage, Text          graphics (Graphic: colour, raycast target, on/off)
//   Button, Slider, Dropdown, Toggle   interactive elements (Selectable: interactable, tint)
//   EventTrigger    pointer events bound to calls in content
//   PointerEvents.h handler interfaces game components implement (press, release, click, drag)
//   UiEventSystem   routes the frame's pointers (Input) to elements, at GuiBegin
//   UiDrawList.h    what the canvases draw, in order; hit tests
//   Gui             immediate-mode buttons, labels and textures under a scaling matrix
//   UiActions.h     scripted tap, press, release and drag for the runner and tests
//
// Screen positions are pixels with the origin at the bottom left; canvas units are pixels divided
// by the canvas scale; Gui units have the origin at the top left with y down.

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiEventSystem.h"
