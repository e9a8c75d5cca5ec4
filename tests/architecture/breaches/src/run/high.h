#pragma once
// The higher room's header.
