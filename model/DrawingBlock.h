#pragma once

// The drawings and the arrows' look as the extension block keeps them (docs/extension-block.md): a phase's
// member "drawings" and the block's member "drawingStyles".

#include "model/Drawing.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>
#include <vector>

class JsonWriter;

// The member "drawings" of a phase: one object per item, each with the members it was read with that this
// version does not know.
void writeDrawings(JsonWriter& writer, const std::vector<DrawnItem>& items);

// The items of a member "drawings" (none when it is missing). An item that cannot be read or breaks a rule
// (drawingFault), and every item after the kMostDrawings-th, is dropped, and dropped is set; when the member
// is no array, all are.
std::vector<DrawnItem> readDrawings(const QJsonValue& value, bool& dropped);

// The member "drawingStyles" over kept, the member as read: the kinds whose style differs from the default
// or that kept holds, with the members of their own that this version does not know.
void writeStyles(JsonWriter& writer, const DrawingStyles& styles, const QJsonObject& kept);
// A member "drawingStyles"; none when a style in it cannot be read.
std::optional<DrawingStyles> readStyles(const QJsonValue& value);
