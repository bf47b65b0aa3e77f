#pragma once

// The shared UI kit of every screen lives in this folder (library zentrel_gui).
