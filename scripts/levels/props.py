"""The scenery props of the level settings: a model (or several, each with its material) and the
collider that makes the prop solid. Each becomes the template assets/templates/prop_<name>.json."""

# name: (parts [(model, material)], collider size, collider centre, footprint radius, tag)
PROPS = {
    "container_red": ([("container", "Metal")], [2.4, 2.6, 6.0], [0, 1.3, 0], 3.2, None),
    "container_blue": ([("container_blue", "Metal")], [2.4, 2.6, 6.0], [0, 1.3, 0], 3.2, None),
    "container_green": ([("container_green", "Metal")], [2.4, 2.6, 6.0], [0, 1.3, 0], 3.2, None),
    "container_yellow": ([("container_yellow", "Metal")], [2.4, 2.6, 6.0], [0, 1.3, 0], 3.2, None),
    "container_grey": ([("container_grey", "Metal")], [2.4, 2.6, 6.0], [0, 1.3, 0], 3.2, None),
    "crane": ([("crane", "Metal")], [7.5, 14.5, 8.0], [0, 7.25, 0], 5.5, None),
    "bollard": ([("bollard", "Metal")], [0.5, 0.65, 0.5], [0, 0.33, 0], 0.4, None),
    "ship": ([("ship", "Paint")], [7.2, 9, 31], [0, 4.5, 2], 16, None),
    "stall_red": ([("market_stall", "Wood"), ("market_roof", "Awning")], [3.2, 2.7, 2.2], [0, 1.35, 0.2], 2.0, None),
    "stall_blue": ([("market_stall", "Wood"), ("market_roof", "AwningBlue")], [3.2, 2.7, 2.2], [0, 1.35, 0.2], 2.0, None),
    "stall_green": ([("market_stall", "Wood"), ("market_roof", "AwningGreen")], [3.2, 2.7, 2.2], [0, 1.35, 0.2], 2.0, None),
    "fountain": ([("fountain", "Stone")], [4.0, 2.6, 4.0], [0, 1.3, 0], 2.2, None),
    "bench": ([("bench", "Wood")], [1.8, 0.9, 0.5], [0, 0.45, 0], 1.0, None),
    "hedge": ([("hedge", "Foliage")], [4.0, 1.1, 1.0], [0, 0.55, 0], 2.1, None),
    "footbridge": ([("footbridge", "Wood")], [10, 0.3, 1.8], [0, 2.05, 0], 5.5, None),
    "cabin": ([("cabin_walls", "Wood"), ("cabin_roof", "RoofTiles")], [5.2, 4.6, 4.4], [0, 2.3, 0], 3.4, None),
    "cabin_snow": ([("cabin_walls", "Wood"), ("cabin_roof_snow", "Snow")], [5.2, 4.6, 4.4], [0, 2.3, 0], 3.4, None),
    "pine": ([("tree_pine", "Foliage")], [0.5, 4.0, 0.5], [0, 2.0, 0], 1.1, None),
    "pine_snow": ([("tree_pine_snow", "Foliage")], [0.5, 4.0, 0.5], [0, 2.0, 0], 1.1, None),
    "tree": ([("tree_round", "Foliage")], [0.6, 3.4, 0.6], [0, 1.7, 0], 1.2, None),
    "rock": ([("rock", "Stone")], [1.0, 0.6, 0.8], [0, 0.3, 0], 0.8, None),
    "mountain": ([("mountain", "Stone")], [40, 40, 40], [0, 20, 0], 31, None),
    "well": ([("well", "Stone")], [1.7, 2.7, 1.7], [0, 1.35, 0], 1.1, None),
    "woodpile": ([("woodpile", "Wood")], [2.0, 0.6, 1.0], [0, 0.3, 0], 1.1, None),
    "block": ([("tower_block", "OfficeWall"), ("roof_top", "RoofGravel")], [12, 16, 12], [0, -8, 0], 8.5, "ground"),
    "water_tank": ([("water_tank", "Wood")], [2.4, 5.4, 2.4], [0, 2.7, 0], 1.5, None),
    "ac_unit": ([("ac_unit", "Metal")], [1.4, 1.0, 1.0], [0, 0.5, 0], 1.0, None),
    "antenna": ([("antenna", "Metal")], [0.6, 6.3, 0.6], [0, 3.15, 0], 0.8, None),
    "chimney": ([("chimney", "Brick")], [1.1, 1.9, 1.1], [0, 0.95, 0], 0.8, None),
    "low_wall": ([("low_wall", "Stone")], [4.0, 1.0, 0.6], [0, 0.5, 0], 2.1, None),
    "snow_drift": ([("snow_drift", "Snow")], [2.2, 0.35, 1.4], [0, 0.17, 0], 1.3, None),
    "lamp": ([("lamp_post", "Metal")], [0.3, 4.0, 0.3], [0, 2.0, 0], 0.5, None),
}


def template(name):
    parts, size, centre, _, tag = PROPS[name]
    out = {"_": "Scenery (made by scripts/make_levels): solid, so taps and bodies meet it.", "name": name}
    if tag:
        out["tag"] = tag
    collider = {"type": "BoxCollider", "size": size, "center": centre}
    if len(parts) == 1:
        model, material = parts[0]
        out["components"] = [{"type": "MeshRenderer", "model": model, "material": material}, collider]
    else:
        out["components"] = [collider]
        out["children"] = [
            {"name": model, "components": [{"type": "MeshRenderer", "model": model, "material": material}]}
            for model, material in parts
        ]
    return out


def radius(name):
    return PROPS[name][3]
