#pragma once
// The second module's header.
