#pragma once
// The bottom room.
