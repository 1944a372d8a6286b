// See aeffectx.h: both names lead to the same interface, with the eight-speaker arrangement fix.
#pragma once
#include "aeffectx.h"
