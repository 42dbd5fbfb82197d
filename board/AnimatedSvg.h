#pragma once

// The playback as one SVG picture that web browsers play, sharp at any zoom: the pitch is drawn once, each
// phase's drawings show during its step, and every player, opponent and the ball is drawn once, at its place
// in the first phase that has it, and moved by a SMIL animateMotion along its path of the whole playback.
// The path is a line through the points of model/Motion.h's steps (straight, or along the arrow it
// follows); keyTimes mark the steps, keyPoints the share of the path's length done at each, and keySplines
// give each step the playback's ease-in-out, so that the places at every moment are the board's. The
// animations run once and stay on the last phase; a viewer without animations shows the first phase. A
// tactic of one phase gives the same picture with nothing moving.

#include <QByteArray>
#include <QString>

class AnimationFrames;

QByteArray animatedSvg(AnimationFrames& frames, const QString& title);
