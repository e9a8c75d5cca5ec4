#pragma once
// A folder that the list of rooms does not know.
